/*
 * Runs share tests on the rendered game with a fresh DesktopHost, then reads back what that host
 * logged. Set-up prepares the game first and installs the host after it; the test body acts, and
 * shares() parses the call log one JSON line at a time, keeping only the "share" calls in log
 * order.
 */
#pragma once
// The share board on the real engine and renderer (offscreen), with the
// desktop host whose call log shows every share, in the chosen language.
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DesktopHost.h"
#include "platform/PlatformUtil.h"
#include "support/GameTest.h"

namespace sharetest {

class SharingTest : public gametest::GameGLTest {
protected:
    bool loadsLanguageTable() const override { return true; }

    void SetUp() override {
        gametest::GameGLTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the host would be installed on a half-built game.
        if (HasFatalFailure()) return;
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
        Json::CharReaderBuilder b;
        for (std::string line; std::getline(in, line);) {
            Json::Value v;
            std::string errors;
            std::istringstream s(line);
            // EXPECT marks the test failed on a bad line but lets the remaining lines be read.
            EXPECT_TRUE(Json::parseFromStream(b, s, &v, &errors)) << line;
            if (v["call"].asString() == "share") out.push_back(v);
        }
        return out;
    }
};

class ChineseSharingTest : public SharingTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace sharetest
