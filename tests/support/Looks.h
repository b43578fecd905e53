#pragma once
// The game's four looks (day or night style, English or Chinese texts) as
// one test parameter, so a pixel test is written once and runs in each:
//
//   class BoardPixels : public gametest::LookTest<SomeGameFixture> {};
//   TEST_P(BoardPixels, Drawn) { ... look().night ... look().tag() ... }
//   INSTANTIATE_TEST_SUITE_P(Looks, BoardPixels, gametest::allLooks(), gametest::lookName);
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/LanguageService.h"

namespace gametest {

struct Look {
    bool night;
    bool chinese;
    // "day_en", "night_zh", ...: for screenshot names.
    std::string tag() const { return std::string(night ? "night" : "day") + (chinese ? "_zh" : "_en"); }
};

// How gtest prints the parameter (ctest lists it beside the test name).
inline void PrintTo(const Look& look, std::ostream* os) { *os << look.tag(); }

inline auto allLooks() {
    return ::testing::Values(Look{false, false}, Look{true, false}, Look{false, true}, Look{true, true});
}

inline std::string lookName(const ::testing::TestParamInfo<Look>& info) {
    return std::string(info.param.night ? "Night" : "Day") + (info.param.chinese ? "Chinese" : "English");
}

// `Base` is a GameTest fixture; drawing is on, the style and language follow the look.
template <class Base>
class LookTest : public Base, public ::testing::WithParamInterface<Look> {
protected:
    const Look& look() const { return this->GetParam(); }
    bool wantsGL() const override { return true; }
    bool night() const override { return look().night; }
    std::string language() const override { return look().chinese ? "zh" : "en"; }

    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        ASSERT_EQ(LanguageService::getInstance()->isChinese(), look().chinese);
    }
};

}  // namespace gametest
