// Text splitting, token reading, time, weighted choice and node moves.
#include <cmath>
#include <ctime>
#include <map>
#include <set>

#include "game/data/DataFixture.h"
#include "engine/core/Node.h"
#include "util/LogicUtil.h"
#include "util/RvStringUtil.h"
#include "util/Util.h"

using datatest::DataTest;
using StringList = std::vector<std::string>;

// Empty pieces are dropped wherever they occur, so text made only of delimiters gives an empty
// list. The delimiter is matched as a whole string: the four dashes in "x--y----z" are two
// delimiters with an empty piece between them.
TEST(RvStringUtilTest, SplitString) {
    struct Case {
        std::string text, delimiter;
        StringList expected;
    };
    const Case cases[] = {
        {"1.00,,2.00", ",", {"1.00", "2.00"}},
        {",5", ",", {"5"}},
        {"", ",", {}},
        {"7.00", ",", {"7.00"}},
        {"a,b,", ",", {"a", "b"}},
        {",,,", ",", {}},
        {"x--y----z", "--", {"x", "y", "z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(RvStringUtil::splitString(c.text, c.delimiter), c.expected) << c.text;
}

// Replaced text is not scanned again, so "aa" with "a" to "aa" ends at "aaaa" instead of growing
// forever. An empty search string matches nothing and returns the text unchanged. In the first
// case a backslash followed by the letter n, two characters, becomes one newline.
TEST(RvStringUtilTest, ReplaceString) {
    struct Case {
        std::string text, from, to, expected;
    };
    const Case cases[] = {
        {"one\\ntwo\\nthree", "\\n", "\n", "one\ntwo\nthree"},
        {"aa", "a", "aa", "aaaa"},
        {"abc", "x", "y", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
        {"abc", "", "z", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RvStringUtil::replaceString(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
}

// Unlike in splitString, each character of the delimiters counts on its own, so ";," cuts at
// either one. A piece without leading digits still yields an entry, 0, and trailing letters are
// ignored. In the last case the zeros and the comma take 1022 bytes, which leaves room for one
// more digit.
TEST(RvStringUtilTest, CutStringToVectorInt) {
    struct Case {
        std::string text, delimiters;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"430,420", ",", {430, 420}},
        {",,5,,", ",", {5}},
        {"x,7", ",", {0, 7}},
        {"1;2,3", ";,", {1, 2, 3}},
        {"-3,12abc", ",", {-3, 12}},
        {"99999999999,-99999999999,2147483647", ",", {INT32_MAX, INT32_MIN, INT32_MAX}},  // clamped
        {"", ",", {}},
        // Only the first 1023 bytes are read: "42" is cut to "4".
        {std::string(1021, '0') + ",42", ",", {0, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RvStringUtil::cutStringToVectorInt(c.text, c.delimiters), c.expected) << c.text.substr(0, 20);

    // Starting with an element already in the list shows that neither wrapper clears it.
    std::vector<int> list = {9};
    Util::cutStringToVector("1,2", list, ",");
    LogicUtil::cutStringToIntVector("3", list, ",");
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2, 3}));  // appends
}

TEST_F(DataTest, MicroSecondFollowsTheGameClock) {
    int start = Util::getMicroSecond();
    for (int i = 0; i < 60; ++i) eng::Clock::getInstance()->advance(1.0 / 60.0);
    int afterFrames = Util::getMicroSecond() - start;
    // Sixty steps of 1/60 may add up to slightly less than one second, and cutting that to whole
    // milliseconds gives 999.
    EXPECT_GE(afterFrames, 999);
    EXPECT_LE(afterFrames, 1000);
    eng::Clock::getInstance()->advance(2.5);
    // Start came from Util and this reading from LogicUtil, so both must count from the same
    // clock. A step of exactly 2500 ms leaves the fraction of a millisecond unchanged, so no
    // tolerance is needed.
    EXPECT_EQ(LogicUtil::getMicroSecond() - start, afterFrames + 2500);
}

TEST_F(DataTest, CurrentDayIsTheLocalDateOfTheGameClock) {
    // Works out the date independently of LogicUtil, reading the clock at each call so that it
    // follows the jump below.
    auto expectedDay = [] {
        time_t s = static_cast<time_t>(eng::Clock::getInstance()->wallMillis() / 1000);
        struct tm t {};
        localtime_r(&s, &t);
        char text[48];
        // The tm fields count years from 1900 and months from 0. The widths pad with zeros, which
        // keeps the text at ten characters for four-digit years.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        return std::string(text);
    };
    std::string today = LogicUtil::getCurrentDay();
    EXPECT_EQ(today.size(), 10u);
    EXPECT_EQ(today, expectedDay());
    eng::Clock::getInstance()->advance(86400.0);
    EXPECT_NE(LogicUtil::getCurrentDay(), today);
    EXPECT_EQ(LogicUtil::getCurrentDay(), expectedDay());
}

// An index of weight 0 must not be drawn while another has weight. When the total is zero or less,
// as with -5 + 3 = -2, or the list is empty, the answer is 0, so a caller with an empty list can't
// use the result as an index unchecked.
TEST_F(DataTest, IndexFromWeights) {
    struct Case {
        std::vector<int> weights;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {{100, 0}, {0}},
        {{0, 0, 100}, {2}},
        {{}, {0}},
        {{0, 0}, {0}},
        {{-5, 3}, {0}},  // total not positive
        {{0, 7, 0, 5}, {1, 3}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            // The clock moves 13 ms before each draw, so the 300 draws are spread over 3.9 seconds
            // of game time.
            eng::Clock::getInstance()->advance(0.013);
            seen.insert(LogicUtil::getIndexFromWeights(c.weights));
        }
        // The set comparison below would catch a wrong index too; this loop names it in the
        // failure message.
        for (int index : seen) EXPECT_TRUE(c.allowed.count(index)) << "index " << index;
        // Every index with weight is drawn at some point in 300 tries.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(DataTest, RandIsNeverNegativeExceptTheWrappedMinimum) {
    for (int i = 0; i < 1000; ++i) {
        eng::Clock::getInstance()->advance(0.007);
        int r = Util::getRand();
        // The positive counterpart of INT32_MIN is 2147483648, one more than an int can hold, so
        // that single negative value is let through and callers must allow for it.
        EXPECT_TRUE(r >= 0 || r == INT32_MIN) << r;
    }
}

TEST_F(DataTest, ChangeParentKeepsTheScreenPosition) {
    // Only the root is held here; the other nodes stay alive through their parents once added.
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::Node* a = eng::Node::create();
    eng::Node* b = eng::Node::create();
    root->addChild(a);
    root->addChild(b);
    a->setPosition(100, 100);
    b->setPosition(50, -20);
    b->setScale(2.f);
    eng::Node* node = eng::Node::create();
    node->setPosition(10, 20);
    a->addChild(node);
    // A point away from the node's origin is used so that a wrong scale shows up as well as a
    // wrong position. It lies at (100 + 10 + 5, 100 + 20 + 5) = (115, 125).
    eng::Vec2 before = node->convertToWorldSpace(eng::Vec2(5, 5));

    Util::changeParent(node, b);
    EXPECT_EQ(node->getParent(), b);
    // The new parent doubles its children, so the node must shrink to 1 / 2 to look the same. Its
    // origin at world (110, 120) becomes ((110 - 50) / 2, (120 + 20) / 2) = (30, 70) inside b.
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    eng::Vec2 after = node->convertToWorldSpace(eng::Vec2(5, 5));
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_EQ(node->getReferenceCount(), 2u);  // autorelease pool + new parent

    // Same parent again: nothing moves.
    eng::Vec2 pos = node->getPosition();
    Util::changeParent(node, b);
    EXPECT_EQ(node->getPosition(), pos);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
}

// Moving the anchor shifts the position by the anchor change times the content size. From the
// middle to (0, 0) that is (-50, -25), giving (150, 275); from there to (1, 1) it is (100, 50),
// giving (250, 325). The box stays at (150, 275) with size 100x50 throughout.
TEST_F(DataTest, ChangeAnchorPointKeepsThePicture) {
    eng::RefPtr<eng::Node> node(eng::Node::create());
    node->setContentSize(eng::Size(100, 50));
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(200, 300);
    eng::Rect box = node->getBoundingBox();
    Util::changeAnchorPoint(node, eng::Vec2(0, 0));
    EXPECT_EQ(node->getPosition(), eng::Vec2(150, 275));
    EXPECT_EQ(node->getBoundingBox(), box);
    Util::changeAnchorPoint(node, eng::Vec2(1, 1));
    EXPECT_EQ(node->getPosition(), eng::Vec2(250, 325));
    EXPECT_EQ(node->getBoundingBox(), box);
}
