// The browser's HTTP client: the page's fetch (web/library_veyrant.js) behind
// the same interface. No worker threads: fetch answers on the main thread and
// the answer still goes through the Director's queue, so callbacks run where
// and when they do on the desktop. The browser follows redirects itself, so
// the policy is applied to what it did: a request that may not follow one
// asks fetch not to, and a followed chain that left https is refused.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

extern "C" {
// web/library_veyrant.js
void veyrant_fetch(double id, const char* method, const char* url, const char* headers, const char* body,
                   int bodyLength, int timeoutMs, double maxBodyBytes, int follow);
void veyrant_fetch_abort(double id);
}

namespace eng {

namespace {

HttpClient* s_client = nullptr;

struct Pending {
    HttpRequest request;
    std::shared_ptr<HttpCallback> cb;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

std::map<uint64_t, Pending>& pending() {
    static std::map<uint64_t, Pending> p;
    return p;
}

std::atomic<size_t>* s_active = nullptr;

// Writes a download to a temp file beside its target; renames it unless the
// caller commits. Returns the error, empty on success.
std::string storeDownload(const HttpRequest& req, uint64_t id, const std::string& body, std::string& filePath) {
    const std::string tmp = req.toFile + ".part-" + std::to_string(id);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return "cannot write " + tmp + ": " + std::strerror(errno);
    bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return "cannot write " + tmp;
    }
    if (req.callerCommits) {
        filePath = tmp;
        return "";
    }
    if (std::rename(tmp.c_str(), req.toFile.c_str()) != 0) {
        std::remove(tmp.c_str());
        return "cannot rename to " + req.toFile + ": " + std::strerror(errno);
    }
    filePath = req.toFile;
    return "";
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_client) s_client = new HttpClient();
    return s_client;
}

void HttpClient::destroyInstance() {
    delete s_client;
    s_client = nullptr;
}

HttpClient::HttpClient() : _director(Director::getInstance()), _token(std::make_shared<Token>()) {
    s_active = &_active;
}

HttpClient::~HttpClient() {
    shutdown();
    if (s_active == &_active) s_active = nullptr;
}

uint64_t HttpClient::send(HttpRequest request, HttpCallback cb) {
    const uint64_t id = _nextId++;
    const char* method = request.method == HttpRequest::Method::Post ? "POST" : "GET";
    std::string headers;
    for (const auto& h : request.headers) headers += h + "\n";
    // POST never follows a redirect, as on the desktop.
    const bool follow = request.method == HttpRequest::Method::Get && request.redirects == Redirects::HttpsOnly;
    const std::string url = request.url, body = request.body;
    const long timeoutMs = request.timeoutMs;
    const double cap = static_cast<double>(request.maxBodyBytes);
    // A token per request, so that a shutdown cancels exactly those before it.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    pending()[id] = Pending{std::move(request), std::make_shared<HttpCallback>(std::move(cb)), cancelled};
    ++_active;
    veyrant_fetch(static_cast<double>(id), method, url.c_str(), headers.c_str(), body.data(),
                  static_cast<int>(body.size()), static_cast<int>(timeoutMs), cap, follow ? 1 : 0);
    return id;
}

void HttpClient::shutdown() {
    std::map<uint64_t, Pending> all;
    all.swap(pending());
    for (auto& kv : all) {
        kv.second.cancelled->store(true);
        veyrant_fetch_abort(static_cast<double>(kv.first));
        // Drops what the callback holds now, even if its delivery is queued.
        *kv.second.cb = nullptr;
    }
    if (_active >= all.size()) _active -= all.size();
    else _active = 0;
}

}  // namespace eng

using eng::HttpResponse;

// Called by the page when a fetch has ended. `redirectedTo` is the final URL
// when the browser followed redirects, else empty.
extern "C" EMSCRIPTEN_KEEPALIVE void veyrant_http_done(double idValue, int status, const char* headers,
                                                       const char* body, int bodyLength, const char* error,
                                                       const char* redirectedTo) {
    const uint64_t id = static_cast<uint64_t>(idValue);
    auto it = eng::pending().find(id);
    if (it == eng::pending().end()) return;  // shut down meanwhile
    eng::Pending p = std::move(it->second);
    eng::pending().erase(it);
    if (eng::s_active && *eng::s_active > 0) --*eng::s_active;
    const eng::HttpRequest& req = p.request;
    const char* method = req.method == eng::HttpRequest::Method::Post ? "POST" : "GET";

    HttpResponse resp;
    resp.id = id;
    resp.error = error ? error : "";
    const std::string finalUrl = redirectedTo ? redirectedTo : "";
    if (resp.error.empty() && !finalUrl.empty() && !eng::mayFollowRedirect(req.redirects, req.url, finalUrl))
        resp.error = "redirect to " + eng::urlOrigin(finalUrl) + " refused";
    if (resp.error.empty()) {
        resp.status = status;
        const std::string h = headers ? headers : "";
        for (size_t at = 0; at < h.size();) {
            size_t end = h.find('\n', at);
            if (end == std::string::npos) end = h.size();
            const std::string line = h.substr(at, end - at);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t v = line.find_first_not_of(' ', colon + 1);
                resp.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
            }
            at = end + 1;
        }
        resp.body.assign(body ? body : "", body ? static_cast<size_t>(bodyLength) : 0);
        if (!req.toFile.empty()) {
            if (resp.ok()) resp.error = eng::storeDownload(req, id, resp.body, resp.filePath);
            resp.body.clear();
            if (!resp.error.empty()) resp.status = 0;
        }
    }
    if (!resp.error.empty()) {
        resp.status = 0;
        resp.headers.clear();
        resp.body.clear();
        if (resp.error != "cancelled")
            eng::log("HttpClient: %s %s failed: %s", method, eng::loggableUrl(req.url).c_str(), resp.error.c_str());
    }
    const bool uncommitted = req.callerCommits && !resp.filePath.empty();
    auto cb = p.cb;
    auto cancelled = p.cancelled;
    eng::Director::getInstance()->runOnMainThread([cb, cancelled, uncommitted, resp = std::move(resp)] {
        eng::HttpCallback f = std::move(*cb);
        *cb = nullptr;
        if (!cancelled->load() && f) f(resp);
        else if (uncommitted) std::remove(resp.filePath.c_str());
    });
}
