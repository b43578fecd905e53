#pragma once
// Fresh user store in a temp folder, manual clock, a chosen language and
// resource search paths over a temp folder (for pictures and sounds made
// by the test) and the repository's res/ (for the real language.xml).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "boot/GameState.h"

namespace datatest {

namespace fs = std::filesystem;

class DataTest : public ::testing::Test {
protected:
    // Language code for the device ("en", "zh", "ja", "zh_TW").
    virtual std::string language() const { return "en"; }

    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::Device::setLanguageOverride(language());
        resetGameState();
        eng::FileUtils::getInstance()->setWritablePath(store.path());
        eng::FileUtils::getInstance()->setSearchPaths({res.path(), std::string(VEYRANT_SOURCE_DIR) + "/res"});
        eng::FileUtils::getInstance()->purgeCachedEntries();
        logPath = store.path() + "/log.txt";
        eng::setLogFile(logPath);
    }
    void TearDown() override {
        eng::setLogFile("");
        eng::Director::getInstance()->reset();
        eng::AudioEngine::getInstance()->end();
        resetGameState();
        eng::Device::setLanguageOverride("");
    }

    eng::UserDefault* raw() { return eng::UserDefault::getInstance(); }

    // A w x h PNG in the resource folder.
    void writePicture(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, (res.path() + "/" + name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    // A short tone encoded as MP3 in the resource folder.
    void writeSound(const std::string& name, double seconds) {
        std::string cmd = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" +
                          std::to_string(seconds) + " -ac 2 -c:a libmp3lame '" + res.path() + "/" + name + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    int logLinesContaining(const std::string& text) const { return testsupport::countLogLines(logPath, text); }

    TempDir store{"veyrant-data"};
    TempDir res{"veyrant-data"};
    std::string logPath;
};

class ChineseDataTest : public DataTest {
protected:
    std::string language() const override { return "zh"; }
};

}  // namespace datatest
