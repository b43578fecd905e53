#pragma once
// URLs read the way libcurl reads them, so a check made here holds for the
// request that is then sent.
#include <optional>
#include <string>

namespace eng {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // as written; IPv6 without brackets
    std::string port;    // "" when the URL names none
};

// nullopt when libcurl cannot parse url, or it has no scheme or host.
std::optional<UrlParts> parseUrl(const std::string& url);

// This machine by name: exactly "127.0.0.1", "::1" or "localhost".
bool isLoopbackHost(const std::string& host);

// Scheme and host only (no user, path or query), for log lines.
std::string urlOrigin(const std::string& url);
// Scheme, host and path, for log lines: a user part, the query and the
// fragment may carry ids or keys.
std::string loggableUrl(const std::string& url);

}  // namespace eng
