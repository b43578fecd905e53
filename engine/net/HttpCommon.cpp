// What the desktop and the browser clients share.
#include <strings.h>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace eng {

bool mayFollowRedirect(Redirects policy, const std::string& from, const std::string& to) {
    if (policy != Redirects::HttpsOnly) return false;
    // Both ends must parse and be https, so a chain that starts on http is refused even when it
    // moves up to https.
    const std::optional<UrlParts> a = parseUrl(from), b = parseUrl(to);
    return a && b && a->scheme == "https" && b->scheme == "https";
}

std::string HttpResponse::header(const std::string& name) const {
    // The first match wins when a name repeats, and letter case is ignored: "content-type" finds
    // "Content-Type". An absent header and an empty one both give "".
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "";
}

// Wants the host without brackets, as parseUrl gives it: "[::1]" does not match.
bool isLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

std::string urlOrigin(const std::string& url) {
    std::optional<UrlParts> p = parseUrl(url);
    if (!p) return "(unparsable address)";
    // parseUrl strips the brackets from an IPv6 host, so a colon marks one and they go back on
    // here: host "::1" with port "8080" gives "[::1]:8080", which keeps the port distinct.
    const bool v6 = p->host.find(':') != std::string::npos;
    return p->scheme + "://" + (v6 ? "[" + p->host + "]" : p->host) + (p->port.empty() ? "" : ":" + p->port);
}

// The shorthands build a request and hand it to the client's send.
uint64_t HttpClient::get(const std::string& url, HttpCallback cb, const std::vector<std::string>& headers) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    return send(std::move(r), std::move(cb));
}

uint64_t HttpClient::post(const std::string& url, const std::string& body, HttpCallback cb,
                          const std::vector<std::string>& headers) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = body;
    r.headers = headers;
    return send(std::move(r), std::move(cb));
}

uint64_t HttpClient::getToFile(const std::string& url, const std::string& path, HttpCallback cb,
                               const std::vector<std::string>& headers) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    r.toFile = path;
    // 32 << 20 is 33554432 bytes, or 32 MiB.
    r.maxBodyBytes = 32u << 20;
    r.redirects = Redirects::HttpsOnly;
    return send(std::move(r), std::move(cb));
}

}  // namespace eng
