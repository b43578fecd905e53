/*
 * Gives each bridge test a launch of its own and lets it check what the bridge told the host.
 * SetUp() puts clock, language, store and log in place before newLaunch() builds the singletons,
 * and TearDown() drops those before the things they may use. The message and event helpers filter
 * calls(), which reads the host's log file afresh each time, so they show the state at the moment
 * of the call.
 */
#pragma once
// Fresh store and writable folder, manual clock, the desktop host and new
// bridge singletons; helpers read the host's JSON-lines call log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "engine/json/JsonText.h"
#include "platform/ADTimeChecker.h"
#include "platform/DesktopHost.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"
#include "platform/RvGLDataUtil.h"
#include "platform/TempDir.h"
#include "engine/platform/UserDefault.h"

namespace bridgetest {

class BridgeTest : public ::testing::Test {
protected:
    virtual std::string language() const { return "en"; }

    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::Device::setLanguageOverride(language());
        // Dropped before the folder changes, so that a store opened for an earlier test is not
        // carried into this one.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(dir.path());
        logPath = dir / "log.txt";
        eng::setLogFile(logPath);
        newLaunch();
    }
    void TearDown() override {
        dropSingletons();
        // Ends logging into dir before the fixture, and the folder with it, is destroyed.
        eng::setLogFile("");
        eng::Director::getInstance()->reset();
        eng::UserDefault::destroyInstance();
        eng::Device::setLanguageOverride("");
    }

    // The language is fixed at the first use in a process.
    bool languageIs(bool chinese) const { return LanguageService::getInstance()->isChinese() == chinese; }

    void dropSingletons() {
        PlatformUtil::destroyInstance();
        GameController::destroyInstance();
        ADTimeChecker::destroyInstance();
        RvGLDataUtil::destroyInstance();
    }
    // What a new start of the app does to the bridge.
    void newLaunch() {
        dropSingletons();
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
        // Built at once rather than at first use, so that it can already hear background and
        // foreground notifications a test posts.
        GameController::getInstance();
    }

    // A missing log gives an empty list. A line that does not parse fails the test and adds a null
    // value, which the filters below pass over.
    std::vector<Json::Value> calls() const {
        std::vector<Json::Value> out;
        std::ifstream in(DesktopHost::callLogPath());
        for (std::string line; std::getline(in, line);) {
            eng::json::ReadResult r = eng::json::parse(line);
            EXPECT_TRUE(r) << line << ": " << r.error;
            out.push_back(r ? *r.value : Json::Value());
        }
        return out;
    }
    std::vector<int> messages() const {
        std::vector<int> out;
        for (const Json::Value& c : calls())
            if (c["call"].asString() == "handlerMsg") out.push_back(c["code"].asInt());
        return out;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const Json::Value& c : calls())
            if (c["call"].asString() == "event") out.push_back(c["name"].asString());
        return out;
    }
    // Removes the host's call log alone; the lines counted by logLinesContaining() stay.
    void clearCalls() const { std::remove(DesktopHost::callLogPath().c_str()); }
    // Counts matching lines, not matches, over everything logged since SetUp().
    int logLinesContaining(const std::string& text) const {
        std::ifstream in(logPath);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    void advance(double seconds) { eng::Clock::getInstance()->advance(seconds); }

    TempDir dir;
    std::string logPath;
};

// SetUp() asks the virtual language() before it builds the singletons, so this override is enough
// for a Chinese launch, as long as nothing in the process has fixed the language earlier.
class ChineseBridgeTest : public BridgeTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace bridgetest
