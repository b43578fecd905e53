// The game's sound files: which recipe makes which file with which encoder,
// rendered and encoded in parallel into <outRoot>/res/music.
#include "sounds.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SoundEffects.h"
#include "SoundEncode.h"
#include "SoundMusic.h"
#include "SoundSynth.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;
using namespace effects;
using namespace encode;
using namespace music;
using synth::Mono;
// One output file. `make` holds the recipe rather than the samples, so building the table renders
// nothing; the synthesis runs on whichever worker draws the job.
struct Job {
    std::string file;
    Codec codec;
    std::function<Audio()> make;
};

// Takes the samples by value and moves them on, so a temporary from a recipe is not copied. Only
// `l` is filled, to go with a channel count of 1.
Audio mono(Mono m) {
    Audio a;
    a.channels = 1;
    a.l = std::move(m);
    return a;
}

Audio stereo(Stereo s) {
    Audio a;
    a.channels = 2;
    a.l = std::move(s.l);
    a.r = std::move(s.r);
    return a;
}

// Every file stem must be unique, because `generateSounds` names the temporary WAV after it and
// two workers could otherwise write the same one. The loops pass through `masterLoop` before they
// are wrapped, while the effects are wrapped as their recipes return them.
std::vector<Job> jobs() {
    // Music first: the longest jobs start earliest.
    return {
        {"music_game.mp3", Codec::Mp3, [] { Stereo s = gameMusic(); masterLoop(s, 1.1f, -5.5f); return stereo(std::move(s)); }},
        {"music_menu.mp3", Codec::Mp3, [] { Stereo s = menuMusic(); masterLoop(s, 1.0f, -1.5f); return stereo(std::move(s)); }},
        {"sound_button.mp3", Codec::Mp3, [] { return mono(buttonSound()); }},
        {"sound_train.mp3", Codec::Mp3, [] { return mono(trainSound()); }},
        {"sound_TrainModeSelected.mp3", Codec::Mp3, [] { return mono(trainModeSelectedSound()); }},
        {"sound_startgame.mp3", Codec::Mp3, [] { return mono(startGameSound()); }},
        {"sound_operation.mp3", Codec::Mp3, [] { return mono(operationSound()); }},
        {"sound_shoot.mp3", Codec::Mp3, [] { return mono(shootSound()); }},
        {"sound_hit.mp3", Codec::Mp3, [] { return mono(hitSound()); }},
        {"sound_miss.mp3", Codec::Mp3, [] { return mono(missSound()); }},
        {"sound_attack.mp3", Codec::Mp3, [] { return mono(attackSound()); }},
        {"sound_loselife.mp3", Codec::Mp3, [] { return mono(loseLifeSound()); }},
        {"sound_.mp3", Codec::Mp3, [] { return mono(plainCueSound()); }},
        {"sound_feverstart.mp3", Codec::Mp3, [] { return mono(feverStartSound()); }},
        {"sound_fevering.mp3", Codec::Mp3, [] { return mono(feveringSound()); }},
        {"sound_feverend.mp3", Codec::Mp3, [] { return mono(feverEndSound()); }},
        {"sound_updatescore01.mp3", Codec::Mp3, [] { return mono(updateScoreSound()); }},
        {"sound_newrecord.mp3", Codec::Mp3, [] { return mono(newRecordSound()); }},
        {"sound_seal.mp3", Codec::Mp3, [] { return mono(sealSound()); }},
        {"sound_capture.mp3", Codec::Mp3, [] { return mono(captureSound()); }},
        {"sound_downtime.m4a", Codec::AacM4a, [] { return mono(downTimeSound()); }},
        {"sound_fire.mp3", Codec::Mp3, [] { return mono(fireSound()); }},
        {"sound_readygame.mp3", Codec::Mp3, [] { return mono(readySound()); }},
        {"sound_three.mp3", Codec::Mp3, [] { return mono(numberCue(72.f)); }},
        {"sound_two.mp3", Codec::Mp3, [] { return mono(numberCue(76.f)); }},
        {"sound_one.mp3", Codec::Mp3, [] { return mono(numberCue(79.f)); }},
    };
}


}  // namespace

// Fails at once if a folder cannot be made. After that a failed job is only counted and logged,
// and the others still run; any failure makes the result 1.
int generateSounds(const std::string& outRoot) {
    std::error_code ec;
    const fs::path outDir = fs::path(outRoot) / "res" / "music";
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string tmpl = (fs::temp_directory_path(ec) / "veyrant-sounds-XXXXXX").string();
    // `mkdtemp` replaces the `XXXXXX` in place, so it needs a writable buffer with a terminating
    // zero. The resulting name is unique, which keeps simultaneous runs out of each other's WAVs.
    std::vector<char> tmplBuf(tmpl.begin(), tmpl.end());
    tmplBuf.push_back('\0');
    if (!mkdtemp(tmplBuf.data())) {
        std::fprintf(stderr, "sounds: cannot create a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path tmpDir(tmplBuf.data());

    const std::vector<Job> all = jobs();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    // Captures by reference, so the copies given to the threads share one `next` and one failure
    // count. Jobs are drawn one at a time, so a worker busy with a long loop does not hold up the
    // short effects.
    auto worker = [&] {
        for (size_t i = next++; i < all.size(); i = next++) {
            const Job& job = all[i];
            Audio a = job.make();
            // Swaps the extension: `music_game.mp3` is rendered to `music_game.wav` in the
            // temporary folder.
            fs::path wav = tmpDir / (fs::path(job.file).stem().string() + ".wav");
            fs::path out = outDir / job.file;
            std::string error;
            bool ok = writeWav(wav, a);
            if (!ok) error = "cannot write " + wav.string();
            if (ok) {
                // The old file goes before encoding, so what lies there afterwards comes from this
                // run.
                fs::remove(out, ec);
                ok = runProgram(encoderArgs(job.codec, a, wav.string(), out.string()), &error);
            }
            // Removed after success and failure alike, so the temporary folder holds about one WAV
            // per worker rather than the whole set.
            fs::remove(wav, ec);
            if (!ok) {
                // Drops whatever a failed encoder left behind, so half a file is not taken for a
                // finished sound.
                fs::remove(out, ec);
                failures++;
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "sounds: %s: %s\n", job.file.c_str(), error.c_str());
            }
        }
    };
    // An unknown count of 0 becomes 2 threads, and 16 cores still give 8.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // The workers use the temporary folder and refer to locals of this function, so they must end
    // before the folder is deleted and the failures are read.
    for (auto& t : pool) t.join();
    fs::remove_all(tmpDir, ec);
    return failures.load() == 0 ? 0 : 1;
}

}  // namespace assetgen
