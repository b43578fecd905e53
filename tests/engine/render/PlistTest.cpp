// Numbers of a property list read as int: particle counts and blend factors
// come from files anyone can edit.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/render/Plist.h"

namespace {

TEST(PlistTest, IntegersOutsideIntStopAtItsEndsAndNotANumberGivesTheDefault) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"<integer>42</integer>", 42},
        {"<real>-7.9</real>", -7},
        {"<real>nan</real>", 5},
        {"<real>1e300</real>", INT_MAX},
        {"<real>-1e300</real>", INT_MIN},
        {"<integer>99999999999</integer>", INT_MAX},
        {"<string>-99999999999</string>", INT_MIN},
        {"<string>12 apples</string>", 12},
        {"<string>none</string>", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const eng::PlistValue root = eng::parsePlist(
            std::string("<plist><dict><key>n</key>") + c.value + "</dict></plist>", "test");
        ASSERT_TRUE(root.isDict());
        EXPECT_EQ(root["n"].asInt(5), c.expected);
    }
}

}  // namespace
