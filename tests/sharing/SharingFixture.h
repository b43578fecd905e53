#pragma once
// The share board on the real engine and renderer (offscreen), with the
// desktop host whose call log shows every share, in the chosen language.
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/JsonText.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformUtil.h"
#include "support/GameTest.h"

namespace sharetest {

class SharingTest : public gametest::GameGLTest {
protected:
    bool loadsLanguageTable() const override { return true; }

    void SetUp() override {
        gametest::GameGLTest::SetUp();
        if (HasFatalFailure()) return;
        if (LanguageService::getInstance()->isChinese() != (language() == "zh"))
            GTEST_SKIP() << "language fixed earlier in this process";
        PlatformUtil::destroyInstance();
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
    }
    void TearDown() override {
        PlatformUtil::destroyInstance();
        gametest::GameGLTest::TearDown();
    }

    std::vector<Json::Value> shares() const {
        std::vector<Json::Value> out;
        std::ifstream in(DesktopHost::callLogPath());
        for (std::string line; std::getline(in, line);) {
            eng::json::ReadResult r = eng::json::parse(line);
            EXPECT_TRUE(r) << line << ": " << r.error;
            if (r && (*r.value)["call"].asString() == "share") out.push_back(*r.value);
        }
        return out;
    }
};

class ChineseSharingTest : public SharingTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace sharetest
