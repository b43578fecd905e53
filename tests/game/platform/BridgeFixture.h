/*
 * Gives each bridge test an app that has just started: its own folder and log file, a clock that
 * moves only when told, a chosen language and a desktop host. SetUp prepares these surroundings
 * first and then calls newLaunch, which rebuilds the singletons on top of them; a test may call
 * newLaunch again to act out a restart. What the game asks of its platform ends up in the host's
 * call log, which the helpers filter by kind of call.
 */
#pragma once
// Fresh store and writable folder, manual clock, the desktop host and new
// bridge singletons; helpers read the host's JSON-lines call log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "boot/GameState.h"
#include <fstream>
#include "data/LanguageService.h"
#include "engine/json/JsonText.h"
#include "platform/ADTimeChecker.h"
#include "platform/DesktopHost.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"
#include "platform/RvGLDataUtil.h"
#include "support/HostCalls.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "engine/platform/UserDefault.h"

namespace bridgetest {

class BridgeTest : public ::testing::Test {
protected:
    // A hook for derived fixtures. SetUp calls it, not the constructor, so an override is already
    // in effect.
    virtual std::string language() const { return "en"; }

    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::Device::setLanguageOverride(language());
        eng::FileUtils::getInstance()->setWritablePath(dir.path());
        logPath = dir / "log.txt";
        eng::setLogFile(logPath);
        // Comes last, so that the new singletons already meet this test's clock, language, folder
        // and log.
        newLaunch();
    }
    void TearDown() override {
        resetGameState();
        eng::setLogFile("");
        eng::Director::getInstance()->reset();
        eng::Device::setLanguageOverride("");
    }

    bool languageIs(bool chinese) const { return LanguageService::getInstance()->isChinese() == chinese; }

    // What a new start of the app does: every singleton made afresh from
    // the stored settings, which stay.
    void newLaunch() {
        resetGameState();
        // The host is put in place before GameController is created, so the controller never
        // starts without one.
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
        GameController::getInstance();
    }

    std::vector<Json::Value> calls() const { return testsupport::hostCalls(); }
    std::vector<int> messages() const {
        std::vector<int> out;
        for (const Json::Value& c : testsupport::hostCalls("handlerMsg")) out.push_back(c["code"].asInt());
        return out;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const Json::Value& c : testsupport::hostCalls("event")) out.push_back(c["name"].asString());
        return out;
    }
    void clearCalls() const { testsupport::clearHostCalls(); }
    int logLinesContaining(const std::string& text) const { return testsupport::countLogLines(logPath, text); }
    void advance(double seconds) { eng::Clock::getInstance()->advance(seconds); }

    // GoogleTest makes a new fixture object for each test, so each gets its own folder, while
    // repeated newLaunch calls within a test share it.
    TempDir dir;
    std::string logPath;
};

class ChineseBridgeTest : public BridgeTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace bridgetest
