/*
 * Takes URLs apart through a libcurl handle that each call creates and frees, so calls share no
 * state.
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

namespace eng {

namespace {

bool getPart(CURLU* u, CURLUPart what, std::string& out) {
    char* part = nullptr;
    if (curl_url_get(u, what, &part, 0) != CURLUE_OK || !part) return false;
    out = part;
    curl_free(part);
    return true;
}

}  // namespace

std::optional<UrlParts> parseUrl(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlParts> out;
    UrlParts p;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK && getPart(u, CURLUPART_SCHEME, p.scheme) &&
        getPart(u, CURLUPART_HOST, p.host) && !p.host.empty()) {
        // A missing port is no failure: p.port stays empty, since without flags libcurl does not
        // fill in the scheme's default.
        getPart(u, CURLUPART_PORT, p.port);
        for (char& c : p.scheme)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // libcurl keeps the brackets of an IPv6 host: "[::1]" has 5 characters, and the 3 from
        // index 1 give "::1".
        if (p.host.size() >= 2 && p.host.front() == '[' && p.host.back() == ']')
            p.host = p.host.substr(1, p.host.size() - 2);
        out = p;
    }
    curl_url_cleanup(u);
    return out;
}

std::string loggableUrl(const std::string& url) {
    CURLU* u = curl_url();
    std::string path;
    // When url does not parse, path stays empty and the result is urlOrigin's placeholder alone.
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) getPart(u, CURLUPART_PATH, path);
    if (u) curl_url_cleanup(u);
    return urlOrigin(url) + path;
}

}  // namespace eng
