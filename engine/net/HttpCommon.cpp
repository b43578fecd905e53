// What the desktop and the browser clients share.
#include <strings.h>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace eng {

bool mayFollowRedirect(Redirects policy, const std::string& from, const std::string& to) {
    if (policy != Redirects::HttpsOnly) return false;
    const std::optional<UrlParts> a = parseUrl(from), b = parseUrl(to);
    return a && b && a->scheme == "https" && b->scheme == "https";
}

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "";
}

}  // namespace eng
