// URLs read with the browser's own parser, the one its fetch uses, so a
// check made here holds for the request that is then sent.
#include <emscripten.h>

#include <cstdlib>

#include "engine/net/Url.h"

namespace eng {

namespace {
// "scheme\nhost\nport\npath" or null; the caller frees it.
EM_JS(char*, veyrantParseUrl, (const char* text), {
    var u;
    try { u = new URL(UTF8ToString(text)); } catch (e) { return 0; }
    var host = u.hostname;
    if (host.length >= 2 && host[0] == "[" && host[host.length - 1] == "]") host = host.substring(1, host.length - 1);
    if (!host) return 0;
    var s = u.protocol.replace(/:$/, "") + "\n" + host + "\n" + u.port + "\n" + u.pathname;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

bool split(const std::string& url, UrlParts& parts, std::string* path) {
    char* raw = veyrantParseUrl(url.c_str());
    if (!raw) return false;
    std::string s = raw;
    std::free(raw);
    std::string fields[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = i < 3 ? s.find("\n", at) : s.size();
        if (end == std::string::npos) return false;
        fields[i] = s.substr(at, end - at);
        at = end + 1;
    }
    parts.scheme = fields[0];
    parts.host = fields[1];
    parts.port = fields[2];
    if (path) *path = fields[3];
    return true;
}
}  // namespace

std::optional<UrlParts> parseUrl(const std::string& url) {
    UrlParts p;
    if (!split(url, p, nullptr)) return std::nullopt;
    return p;
}

std::string loggableUrl(const std::string& url) {
    UrlParts p;
    std::string path;
    if (!split(url, p, &path)) return urlOrigin(url);
    return urlOrigin(url) + path;
}

}  // namespace eng
