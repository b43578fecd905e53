/*
 * Fetches one object from the hosted backend over REST and passes the reply, or an error, to a
 * delegate. BmobConfig reads the settings from the environment and checks their form, while
 * BmobSDKInit stores the keys and address in one process-wide Credentials object.
 * BmobQuery::getObject() reads that object on each call, so the keys must be set first; otherwise
 * it reports an error and sends nothing.
 */
#include "platform/BmobKit.h"

#include <cstdlib>
#include <optional>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace {

struct Credentials {
    std::string baseUrl = "https://api2.bmob.cn";
    std::string appId;
    std::string restKey;
};

// A function-local static is built on first use, so callers do not depend on the initialization
// order of globals.
Credentials& credentials() {
    static Credentials c;
    return c;
}

bool isHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Guards the parts that getObject() puts into the URL path: a '/', '?' or '%' in an id or table
// name would change which resource is asked for.
bool isAlnum(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Plain HTTP only to this machine (tests); the keys never cross a network in
// the clear. Read by libcurl's own parser, so "http://127.0.0.1:1@elsewhere/"
// is seen as the host it names.
bool acceptableUrl(const std::string& url) {
    const std::optional<eng::UrlParts> u = eng::parseUrl(url);
    if (!u) return false;
    return u->scheme == "https" || (u->scheme == "http" && eng::isLoopbackHost(u->host));
}

// A variable that is set but empty counts as unset and yields the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// A short printable excerpt of outside text, for log lines.
std::string excerpt(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Stops at 200 bytes; control characters turn into spaces, so a line break in the text
        // cannot split a log entry.
        if (out.size() >= 200) break;
        out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    }
    return out;
}

}  // namespace

BmobConfig BmobConfig::fromEnvironment() {
    BmobConfig c;
    c.baseUrl = envOr("VEYRANT_BMOB_URL", c.baseUrl);
    c.appId = envOr("VEYRANT_BMOB_APP_ID", "");
    c.restKey = envOr("VEYRANT_BMOB_REST_KEY", "");
    c.objectId = envOr("VEYRANT_BMOB_OBJECT_ID", "");
    return c;
}

std::string BmobConfig::problem() const {
    // The first failing check decides the message: if both keys are malformed, only the
    // application id is named.
    if (!isHex(appId, 32)) return "application id is not 32 hexadecimal characters";
    if (!isHex(restKey, 32)) return "REST API key is not 32 hexadecimal characters";
    if (!isAlnum(objectId, 10)) return "object id is not 10 letters or digits";
    if (!acceptableUrl(baseUrl)) return "backend address is not HTTPS";
    return "";
}

void BmobSDKInit::initialize(const std::string& appId, const std::string& restKey) {
    credentials().appId = appId;
    credentials().restKey = restKey;
}

void BmobSDKInit::setBaseUrl(const std::string& url) { credentials().baseUrl = url; }

// The address is not tested because it has a default; only the two keys start out empty.
bool BmobSDKInit::isInitialized() { return !credentials().appId.empty() && !credentials().restKey.empty(); }

BmobQuery* BmobQuery::create(const std::string& table) {
    return eng::createAutoreleased<BmobQuery>([&](BmobQuery* q) {
        q->table = table;
        return true;
    });
}

void BmobQuery::getObject(const std::string& objectId, BmobGetDelegate* delegate) {
    const Credentials& c = credentials();
    const std::string url = c.baseUrl + "/1/classes/" + table + "/" + objectId;
    // Checks the assembled URL, not just the base. The table name is compared with its own length,
    // so only its characters matter. Each of these failures gives code -1 and the same text, and
    // the delegate is called before getObject() returns.
    if (!BmobSDKInit::isInitialized() || !acceptableUrl(url) || !isAlnum(objectId, 10) || !isAlnum(table, table.size())) {
        const std::string why = "backend not configured";
        if (delegate) delegate->onGetError(-1, why.c_str());
        return;
    }
    eng::HttpRequest req;
    req.url = url;
    req.headers = {"X-Bmob-Application-Id: " + c.appId, "X-Bmob-REST-API-Key: " + c.restKey,
                   "Accept: application/json"};
    req.timeoutMs = 15000;
    // Caps the reply at 65536 bytes.
    req.maxBodyBytes = 64 * 1024;
    // The keys go to the named host only: a redirect is an error.
    req.redirects = eng::Redirects::None;
    // Held by the callback, so a cancelled request lets the query go too.
    eng::RefPtr<BmobQuery> self(this);
    eng::HttpClient::getInstance()->send(std::move(req), [self, delegate](const eng::HttpResponse& res) {
        if (!delegate) return;
        if (res.ok() && res.body.find('\0') != std::string::npos) {
            // The reply reaches the delegate as C text: nothing may hide behind a NUL.
            delegate->onGetError(-2, "reply holds a NUL byte");
        } else if (res.ok()) {
            // Points into the response's own buffer, so a delegate that needs the text later must
            // copy it.
            delegate->onGetSucess(res.body.c_str());
        } else {
            // An empty error means the server did answer: a 404 gives code 404 and a text starting
            // "HTTP 404". Otherwise the request itself failed and the code is -1.
            const std::string why = res.error.empty()
                                        ? "HTTP " + std::to_string(res.status) + " " + excerpt(res.body)
                                        : excerpt(res.error);
            delegate->onGetError(res.error.empty() ? static_cast<int>(res.status) : -1, why.c_str());
        }
    });
}
