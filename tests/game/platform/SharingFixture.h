#pragma once
// The share board on the real engine and renderer (offscreen), with the
// desktop host whose call log shows every share, in the chosen language.
#include <string>
#include <vector>

#include "engine/json/JsonText.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformUtil.h"
#include "support/GameTest.h"
#include "support/HostCalls.h"

namespace sharetest {

class SharingTest : public gametest::GameGLTest {
protected:
    bool loadsLanguageTable() const override { return true; }

    void SetUp() override {
        gametest::GameGLTest::SetUp();
        if (HasFatalFailure()) return;
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
    }

    std::vector<Json::Value> shares() const { return testsupport::hostCalls("share"); }
};

class ChineseSharingTest : public SharingTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace sharetest
