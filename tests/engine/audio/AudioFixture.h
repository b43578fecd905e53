#pragma once
// Sound files made on demand with the ffmpeg and lame command-line tools in a
// temporary folder, and an engine on the null output driven by the manual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace audiotest {

namespace fs = std::filesystem;

// Peak of lavfi's sine (1/8 of full scale); ffmpeg's mono-to-stereo upmix
// lowers each channel by 3 dB.
constexpr float kMonoLevel = 0.125f;
constexpr float kStereoLevel = 0.125f * 0.70710678f;

// One folder per test program, removed when it ends.
inline const std::string& tempDir() {
    static TempDir dir("veyrant-audio");
    return dir.path();
}

// Recipes for the files tests ask for: "%o" is the output path, "%d" the folder.
inline const std::map<std::string, std::string>& recipes() {
    static const std::map<std::string, std::string> r = {
        {"sine1s_mono.wav", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
                            "-ac 1 -c:a pcm_s16le %o"},
        {"sine075s_48k_stereo.wav", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.75 "
                                    "-ac 2 -c:a pcm_s16le %o"},
        {"sine1s_lame.mp3", "lame --quiet -b 128 %d/sine1s_mono.wav %o"},
        {"sine2s_stereo.mp3", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
                              "-ac 2 -c:a libmp3lame -b:a 128k %o"},
        {"sine1s.m4a", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
                       "-ac 2 -c:a aac -b:a 128k %o"},
        {"sine1s.ogg", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
                       "-ac 2 -c:a libvorbis %o"},
        {"blip05s.wav", "ffmpeg -v error -y -f lavfi -i sine=frequency=880:sample_rate=44100:duration=0.5 "
                        "-ac 1 -c:a pcm_s16le %o"},
        {"music_a.mp3", "ffmpeg -v error -y -f lavfi -i sine=frequency=330:sample_rate=44100:duration=1 "
                        "-ac 2 -c:a libmp3lame %o"},
        {"music_b.m4a", "ffmpeg -v error -y -f lavfi -i sine=frequency=550:sample_rate=44100:duration=1 "
                        "-ac 2 -c:a aac %o"},
    };
    return r;
}

inline void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// Absolute path of a generated file (made on first use).
inline std::string file(const std::string& name) {
    fs::create_directories(tempDir());
    std::string path = tempDir() + "/" + name;
    if (fs::exists(path)) return path;
    auto it = recipes().find(name);
    if (it == recipes().end()) {
        ADD_FAILURE() << "no recipe for " << name;
        return path;
    }
    if (name == "sine1s_lame.mp3") file("sine1s_mono.wav");
    std::string cmd = it->second;
    replaceAll(cmd, "%o", "'" + path + "'");
    replaceAll(cmd, "%d", "'" + tempDir() + "'");
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
}

// A file of bytes that is no sound at all.
inline std::string garbageFile() {
    fs::create_directories(tempDir());
    std::string path = tempDir() + "/garbage.mp3";
    std::ofstream out(path, std::ios::binary);
    unsigned x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        out.put(char(x >> 16));
    }
    return path;
}

class AudioEngineTest : public ::testing::Test {
protected:
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();

    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        audio->setNullOutput(true);
        audio->setOutputMeasured(true);
        audio->clearLog();
        fs::create_directories(tempDir());
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        logPath = tempDir() + "/log-" + name + ".txt";
        eng::setLogFile(logPath);
    }
    void TearDown() override {
        audio->end();
        audio->setEffectsVolume(1);
        audio->setBackgroundMusicVolume(1);
        eng::setLogFile("");
    }
    // Frames of game time on the manual clock.
    void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            eng::Clock::getInstance()->advance(dt);
            audio->update(dt);
        }
    }

    int logLinesContaining(const std::string& text) const { return testsupport::countLogLines(logPath, text); }

    // Records for one file (or instance id, when non-zero) with this event.
    int count(const std::string& f, eng::AudioEvent ev, unsigned id = 0) const {
        int n = 0;
        for (const auto& r : audio->getLog())
            if (r.file == f && r.event == ev && (id == 0 || r.id == id)) ++n;
        return n;
    }
    const eng::AudioRecord* last() const { return audio->getLog().empty() ? nullptr : &audio->getLog().back(); }

    std::string logPath;
};

}  // namespace audiotest
