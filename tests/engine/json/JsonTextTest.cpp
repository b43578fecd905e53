// The JSON reader every outside document goes through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json/JsonText.h"
#include "support/TempDir.h"

namespace {

std::string nested(int depth, const char* open, const char* close, const char* inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonTextTest, OneValueOrAnErrorNeverAThrow) {
    struct Case {
        std::string name, text;
        bool comments;
        bool ok;
        const char* errorHas;  // when refused
    };
    const Case cases[] = {
        {"object", R"({"a": 1, "b": [true, "x"]})", false, true, nullptr},
        {"white space after", "{\"a\": 1}\n\r\n\t ", false, true, nullptr},
        {"comments when allowed", "// row\n{\"a\": /* one */ 1} // end\n", true, true, nullptr},
        {"comments when not allowed", "{\"a\": 1} // end", false, false, ""},
        {"second object", R"({"a": 1}{"a": 2})", true, false, "Extra"},
        {"second object after a space", R"({"a": 1} {"a": 2})", true, false, "Extra"},
        {"trailing text", R"({"a": 1}garbage)", true, false, "Extra"},
        {"trailing text after a NUL", std::string("{\"a\": 1}\0{\"b\": 2}", 17), true, false, "NUL"},
        {"empty", "", true, false, ""},
        {"not JSON", "<html>oops</html>", true, false, ""},
        {"cut short", R"({"a": [1, 2)", true, false, ""},
        {"1 in 63 arrays", nested(63, "[", "]", "1"), false, true, nullptr},
        {"1 in 64 arrays", nested(64, "[", "]", "1"), false, false, "nested deeper than 64"},
        {"2000 opening brackets", std::string(2000, '['), true, false, "nested deeper than 64"},
        {"2000 deep arrays closed", nested(2000, "[", "]", ""), true, false, "nested deeper than 64"},
        {"1000 deep objects", nested(1000, "{\"a\":", "}", "1"), true, false, "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::json::ReadOptions o;
        o.allowComments = c.comments;
        eng::json::ReadResult r;
        ASSERT_NO_THROW(r = eng::json::parse(c.text, o));
        EXPECT_EQ(static_cast<bool>(r), c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.error, "");
        } else {
            EXPECT_FALSE(r.error.empty());
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        }
    }
    eng::json::ReadResult r = eng::json::parse(R"({"a": 1, "b": [true, "x"]})");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r.value)["a"].asInt(), 1);
    EXPECT_EQ((*r.value)["b"][1].asString(), "x");
}

TEST(JsonTextTest, DepthLimitIsTheCallersChoice) {
    eng::json::ReadOptions o;
    o.maxDepth = 3;
    // The top level is depth 1.
    EXPECT_TRUE(eng::json::parse(nested(2, "[", "]", "1"), o));
    EXPECT_TRUE(eng::json::parse(R"({"a": {"b": 1}})", o));
    EXPECT_TRUE(eng::json::parse(R"({"a": {"b": []}})", o));
    EXPECT_FALSE(eng::json::parse(nested(3, "[", "]", "1"), o));
    EXPECT_FALSE(eng::json::parse(R"({"a": {"b": [1]}})", o));
    EXPECT_FALSE(eng::json::parse(R"({"a": {"b": [[]]}})", o));
}

TEST(JsonTextTest, IntegersOnlyWhenTheyAreIntegerLiteralsThatFit) {
    struct Case {
        const char* text;
        bool isInt;
        int value;
    } cases[] = {
        {"65000", true, 65000},         {"-7", true, -7},          {"0", true, 0},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},        {"4294967296", false, 0}, {"18446744073709551615", false, 0},
        {"65000.5", false, 0},           {"65000.0", false, 0},    {"6.5e4", false, 0},
        {"\"65000\"", false, 0},         {"true", false, 0},       {"null", false, 0},
        {"[1]", false, 0},               {"{}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::json::ReadResult r = eng::json::parse(c.text);
        ASSERT_TRUE(r) << r.error;
        std::optional<int> n = eng::json::asInt(*r.value);
        EXPECT_EQ(n.has_value(), c.isInt);
        if (c.isInt) {
            EXPECT_EQ(*n, c.value);
        }
    }
}

TEST(JsonTextTest, FilesAndCompactWriting) {
    namespace fs = std::filesystem;
    const TempDir dir("veyrant-json");
    ASSERT_FALSE(dir.path().empty());
    const fs::path path = dir / "value.json";
    eng::json::ReadResult missing = eng::json::parseFile(path.string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos);

    Json::Value v;
    v["name"] = "短い";
    v["list"].append(1);
    v["list"].append(2);
    const std::string line = eng::json::writeCompact(v);
    EXPECT_EQ(line, R"({"list":[1,2],"name":"短い"})");
    { std::ofstream(path, std::ios::binary) << line; }
    eng::json::ReadResult back = eng::json::parseFile(path.string());
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, v);

    // Comments the reader allowed stay behind: the line is plain JSON on one line.
    eng::json::ReadOptions withComments;
    withComments.allowComments = true;
    eng::json::ReadResult commented = eng::json::parse("// note\n{\"x\": /* in */ 7} // after", withComments);
    ASSERT_TRUE(commented) << commented.error;
    EXPECT_EQ(eng::json::writeCompact(*commented.value), R"({"x":7})");

    { std::ofstream(path, std::ios::binary) << std::string(5000, '['); }
    eng::json::ReadResult deep = eng::json::parseFile(path.string());
    EXPECT_FALSE(deep);
}

// Floats cut to a number of decimals read back as the values rounded there;
// integers and the rest of the document are untouched.
TEST(JsonTextTest, CompactWritingWithDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {static_cast<double>(0.71f), 3, "0.71"},
        {static_cast<double>(0.7126f), 3, "0.713"},
        {3.0, 3, "3.0"},
        {-2.71828, 2, "-2.72"},
        {12.5, 0, "12.5"},  // at least one decimal
        {0.0004, 3, "0.0"},
    };
    for (const Case& c : cases) {
        Json::Value v;
        v["x"] = c.value;
        v["n"] = 1234567;
        v["s"] = "0.333333333";
        const std::string line = eng::json::writeCompact(v, c.decimals);
        EXPECT_EQ(line, std::string(R"({"n":1234567,"s":"0.333333333","x":)") + c.text + "}") << c.value;
        eng::json::ReadResult back = eng::json::parse(line);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ((*back.value)["n"].asInt(), 1234567);
        EXPECT_EQ((*back.value)["x"].asDouble(), std::stod(c.text)) << line;
    }
    // Without decimals, every digit a double needs.
    Json::Value v(static_cast<double>(0.71f));
    EXPECT_EQ(eng::json::writeCompact(v), "0.70999997854232788");
}

// Whatever sits at the path, the reader answers with an error, never a throw.
TEST(JsonTextTest, APathThatIsNoReadableFileIsAnError) {
    namespace fs = std::filesystem;
    const TempDir dir("veyrant-json");
    ASSERT_FALSE(dir.path().empty());
    fs::create_directory(dir / "folder.json");
    struct Case {
        std::string path;
        const char* errorHas;
    };
    const Case cases[] = {
        {dir / "missing.json", "cannot open"},
        {dir / "folder.json", "cannot read"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::json::ReadResult r;
        EXPECT_NO_THROW(r = eng::json::parseFile(c.path));
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
}

}  // namespace
