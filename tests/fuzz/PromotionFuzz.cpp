// The promotion request's address and file name, checked before anything is
// fetched or written: the input is "url NUL name".
#include <string>
#include <vector>

#include "engine/net/Url.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ADHelper.h"
#include "platform/ImageDownloader.h"

VEYRANT_FUZZ_TARGET(promotion) {
    // With two pieces at most, a second NUL stays inside the name, where the byte check below
    // would catch it if the name were accepted.
    const std::vector<std::string> p = fuzz::pieces(data, size, 2);
    const std::string url = p[0];
    const std::string name = p.size() > 1 ? p[1] : "";

    if (ADHelper::isSafeFileName(name)) {
        if (name.empty() || name.size() > 128 || name[0] == '.') fuzz::fail("an unsafe file name passed");
        // The unsigned char matters: isalnum is undefined for the negative values a plain char can
        // hold.
        for (unsigned char c : name)
            if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') fuzz::fail("a file name with a stray byte passed");
    }
    if (ImageDownloader::isFetchableUrl(url)) {
        const auto parts = eng::parseUrl(url);
        if (!parts || (parts->scheme != "http" && parts->scheme != "https") || parts->host.empty())
            fuzz::fail("a fetchable address that is not plain http(s)");
    }
    (void)eng::isLoopbackHost(url);
    const std::string origin = eng::urlOrigin(url);
    const std::string logged = eng::loggableUrl(url);
    const auto parts = eng::parseUrl(url);
    if (parts && url.find('?') != std::string::npos) {
        const std::string query = url.substr(url.find('?'));
        // The query includes its '?', so "?id=1234" has 8 bytes and is skipped while "?id=12345"
        // is checked. A very short query could match another part of the logged text by chance.
        if (query.size() > 8 && logged.find(query) != std::string::npos) fuzz::fail("a query reached the log line");
    }
    (void)origin;
}
