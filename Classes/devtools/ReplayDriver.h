#pragma once
// Records a session from launch (options, random state, stored settings,
// frame lengths, every input event through the input tap) and plays one
// back: `--record FILE` writes it when the session ends, the last run of
// each mode is kept in the data folder (replays/<Mode>.vreplay) and
// `--replay FILE` starts the recorded session again, on a store of its own.
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/runtime/Application.h"
#include "run/Replay.h"

class ReplayDriver {
public:
    static ReplayDriver* getInstance();

    // A session recorded only for the kept replays stops recording after
    // this many input events (about 65 MB in memory); --record goes on to
    // the file's own bound.
    static constexpr long kKeptEventLimit = 500000;
    // At most this many kept replays (one per mode).
    static constexpr const char* kKeptFolder = "replays";
    static constexpr const char* kExtension = ".vreplay";
    // The kept replay of a mode, in the writable folder.
    static std::string keptPath(const std::string& mode);

    // Before the app runs. `version` is the binary's: a file of another is refused.
    void setVersion(const std::string& version) { _version = version; }
    void setRecordPath(const std::string& path) { _recordPath = path; }
    // Reads and checks a replay; false with the message when it is not one.
    bool load(const std::string& path, std::string* error);
    bool isPlaying() const { return _playing; }
    // The options of the recorded session, with the replay's own drawing,
    // screenshot and data-folder choices (a fresh temporary folder when none
    // was given: the player's own store is not touched). False, with the
    // message, when no such folder can be made.
    bool applyTo(eng::AppOptions& options, std::string* error);

    // The app is set up (writable folder, seed, view) and about to boot.
    void launching(const eng::AppOptions& options);
    // The frame loop is over (the scene still stands): the kept replay of a
    // run reported in the last frame, the --record file. False when that
    // file could not be written (said on stderr).
    bool finishing();
    // After the app is torn down: the temporary store goes.
    void finished();

private:
    ReplayDriver() = default;
    void watch(const eng::Event& event, long frame, int point);
    void feed(long frame, int point);
    void inject(const replay::InputRecord& record);
    float frameTime(float measured);
    // The session so far, ended after `frames` frames.
    replay::Recording upTo(long frames) const;
    void keepReportedRuns(long frames);
    void stopRecording(const char* why);

    std::string _version;
    std::string _recordPath;
    bool _recording = false;
    bool _playing = false;
    replay::Recording _rec;
    // Playing: the next event to inject, the touches alive by id.
    size_t _cursor = 0;
    std::map<int, eng::RefPtr<eng::Touch>> _touches;
    std::string _tempData;
    int _runsSeen = 0;
};
