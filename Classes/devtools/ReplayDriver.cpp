/*
 * Records the input, frame times and starting state of a session, and plays such a recording back
 * through the same input path. For playback, load reads the file, applyTo adapts the options, and
 * launching restores settings and random state and installs frameTime and feed as hooks. Without a
 * loaded file, launching installs frameTime and watch, which collect into _rec. keepReportedRuns
 * writes finished runs from it while the session goes on, and finishing writes the whole session
 * if a path was given and removes the hooks. Frame numbers from InputTap tie input and frame times
 * together.
 */
#include "devtools/ReplayDriver.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "RunSetup.h"
#include "data/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/Frame.h"

using namespace eng;
using replay::InputRecord;

namespace {
// The game's one frame rate: frames of another length are listed in the file.
const float kStep = static_cast<float>(1.0 / 60.0);
}  // namespace

ReplayDriver* ReplayDriver::getInstance() {
    static ReplayDriver driver;
    return &driver;
}

// There is one file per mode, so a newer run of a mode replaces the older one.
std::string ReplayDriver::keptPath(const std::string& mode) {
    return FileUtils::getInstance()->getWritablePath() + kKeptFolder + "/" + mode + kExtension;
}

// _playing is set last, after the checks have passed. After a failure the later steps act as if no
// replay was given, even though _rec may already be filled.
bool ReplayDriver::load(const std::string& path, std::string* error) {
    std::string text, why;
    if (!replay::readFile(path, &text, &why) || !replay::read(text, _version, &_rec, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    // Only the name is tested and the enumerator is dropped. An empty mode or language is accepted
    // and passed on as it is.
    EnemyModeType type = Main;
    if (!_rec.mode.empty() && !RunSetup::modeFromName(_rec.mode, type)) {
        if (error) *error = path + ": unknown mode '" + _rec.mode + "' (" + RunSetup::validModeNames() + ")";
        return false;
    }
    const std::string& l = _rec.language;
    if (!l.empty() && l != "en" && l != "zh" && l != "ja" && l != "zh_TW") {
        if (error) *error = path + ": unknown language '" + l + "' (en, zh, ja, zh_TW)";
        return false;
    }
    _playing = true;
    return true;
}

// Overrides the options that would make the session differ from the recorded one. Without a loaded
// replay the options stay untouched.
bool ReplayDriver::applyTo(AppOptions& o, std::string* error) {
    if (!_playing) return true;
    o.mode = _rec.mode;
    // The recording writes "no rank" as 0 and the options as -1; launching converts the other way.
    o.rank = _rec.rank > 0 ? _rec.rank : -1;
    o.autoplay = _rec.autoplay;
    o.language = _rec.language;
    o.seed = _rec.seed;
    // A tour would press buttons on top of the recorded input.
    o.tour = false;
    // The recorded frames decide where the session ends.
    o.frames = -1;
    o.seconds = -1;
    o.manualClock = true;
    // If either side is below the minimum, both sides keep the size already in the options.
    if (_rec.windowWidth >= AppOptions::kMinWindowSide && _rec.windowHeight >= AppOptions::kMinWindowSide) {
        o.windowWidth = _rec.windowWidth;
        o.windowHeight = _rec.windowHeight;
    }
    // Either of these could replace the recorded window size.
    o.fitWindowToDesktop = false;
    o.fullscreen = false;
    // A style inherited from the environment must not reach a session that was recorded without
    // one.
    if (_rec.style.empty()) unsetenv("VEYRANT_STYLE");
    else setenv("VEYRANT_STYLE", _rec.style.c_str(), 1);
    // launching deletes settings the recording does not have, so playing on the usual store would
    // cost the player theirs. A new folder takes its place unless the caller named one.
    if (o.dataDir.empty()) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "veyrant-replay-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the string itself, so `pattern` holds the real folder
        // name afterwards.
        if (ec || !mkdtemp(pattern.data())) {
            if (error) *error = "no temporary folder for the replay's settings could be made (give one with --data-dir)";
            return false;
        }
        // Set only for a folder made here, so finished does not delete one the caller named.
        _tempData = pattern;
        o.dataDir = pattern;
    }
    return true;
}

// Takes one of three ways: playback of a loaded file, nothing for a tour, or a new recording.
// Playback restores the random state at the same step of the launch where recording captured it,
// so the numbers drawn from here on can match.
void ReplayDriver::launching(const AppOptions& o) {
    InputTap* tap = InputTap::getInstance();
    if (_playing) {
        UserDefault* store = UserDefault::getInstance();
        {
            UserDefault::Batch batch;
            std::set<std::string> recorded;
            // The store has to end up with exactly the recorded entries. A leftover key would give
            // the replay a setting the recorded session ran without.
            for (const auto& kv : _rec.settings) recorded.insert(kv.first);
            for (const auto& kv : store->getAllEntries())
                if (!recorded.count(kv.first)) store->deleteValueForKey(kv.first.c_str());
            for (const auto& kv : _rec.settings) store->setStringForKey(kv.first.c_str(), kv.second);
        }
        setRandomState(_rec.randomState);
        _cursor = 0;
        _touches.clear();
        setFrameTimeSource([this](float measured) { return frameTime(measured); });
        tap->setFeed([this](long frame, InputTap::Point p) { feed(frame, static_cast<int>(p)); });
        log("replay: %ld frames, %zu input events, recorded by veyrant %s", _rec.frames, _rec.events.size(),
            _rec.version.c_str());
        // feed can end the session only between frames, after one has been played; an empty
        // recording has to stop before that.
        if (_rec.frames == 0) Director::getInstance()->end();
        return;
    }
    // The tour presses through screens by itself, past the input tap: nothing to record.
    if (o.tour) return;
    // Starts blank because a failed load may have left parts of a file in here.
    _rec = replay::Recording();
    _rec.version = _version;
    _rec.seed = getRandomSeed();
    _rec.randomState = getRandomState();
    _rec.mode = o.mode;
    _rec.rank = o.rank > 0 ? o.rank : 0;
    _rec.autoplay = o.autoplay;
    _rec.language = o.language;
    if (const char* style = std::getenv("VEYRANT_STYLE")) _rec.style = style;
    _rec.windowWidth = o.windowWidth;
    _rec.windowHeight = o.windowHeight;
    // The view knows the real size, which may differ from the requested one once the window was
    // fitted to the desktop or made fullscreen.
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        _rec.windowWidth = static_cast<int>(view->getFrameSize().width);
        _rec.windowHeight = static_cast<int>(view->getFrameSize().height);
    }
    _rec.step = kStep;
    // Taken before any play changes them, since playback starts from this state.
    _rec.settings = UserDefault::getInstance()->getAllEntries();
    _runsSeen = 0;
    _recording = true;
    setFrameTimeSource([this](float measured) { return frameTime(measured); });
    tap->setWatcher([this](const Event& e, long frame, InputTap::Point p) { watch(e, frame, static_cast<int>(p)); });
}

// Supplies the length of the frame that is beginning. Playback answers with the recorded length
// and falls back to the measured one past the end; recording notes the measured length and returns
// it unchanged.
float ReplayDriver::frameTime(float measured) {
    const long frame = InputTap::getInstance()->getFrame();
    if (_playing) return frame < _rec.frames ? _rec.frameTime(frame) : measured;
    if (!_recording) return measured;
    // Frame `frame` begins: the ones before it are complete.
    keepReportedRuns(frame);
    if (!_recording) return measured;
    if (frame >= replay::kMaxFrames) {
        stopRecording("the session is longer than a replay holds");
        return measured;
    }
    // A count rather than an index: during frame 0 it is 1.
    _rec.frames = frame + 1;
    // The comparison is exact on purpose, as a slightly different step can already change how play
    // turns out. A steady 1/60 s adds nothing to the list.
    if (measured != _rec.step) _rec.frameTimes.emplace_back(frame, measured);
    return measured;
}

// Copies one event into a record stamped with its frame and its point within the frame, so that
// feed can return it at the same place. The fields filled for each kind are the ones inject reads
// back.
void ReplayDriver::watch(const Event& event, long frame, int point) {
    if (!_recording) return;
    if (frame < 0) {
        log("replay: input before the first frame is not recorded");
        return;
    }
    // Without a path the session is recorded only for the sake of its finished runs, under a
    // separate limit. A requested file may take as many events as the format allows.
    const long limit = _recordPath.empty() ? kKeptEventLimit : replay::kMaxEvents;
    if (static_cast<long>(_rec.events.size()) >= limit) {
        stopRecording("the session has more input than a replay holds");
        return;
    }
    InputRecord r;
    r.frame = frame;
    r.point = point;
    switch (event.getType()) {
        case Event::Type::TOUCH: {
            const auto& t = static_cast<const EventTouch&>(event);
            r.kind = InputRecord::Kind::Touch;
            r.code = static_cast<int>(t.getEventCode());
            for (Touch* touch : t.getTouches()) {
                // Touches beyond the format's maximum are left out; the first ones are kept.
                if (r.touches.size() >= static_cast<size_t>(replay::kMaxTouches)) break;
                const Vec2 p = touch->getLocation();
                r.touches.push_back({touch->getID(), p.x, p.y});
            }
            if (r.touches.empty()) return;
            break;
        }
        case Event::Type::KEYBOARD: {
            const auto& k = static_cast<const EventKeyboard&>(event);
            r.kind = InputRecord::Kind::Key;
            r.code = static_cast<int>(k.getKeyCode());
            r.pressed = k.isPressed();
            break;
        }
        case Event::Type::MOUSE: {
            const auto& m = static_cast<const EventMouse&>(event);
            r.kind = InputRecord::Kind::Mouse;
            r.code = static_cast<int>(m.getMouseEventType());
            r.x = m.getLocation().x;
            r.y = m.getLocation().y;
            r.scrollX = m.getScrollX();
            r.scrollY = m.getScrollY();
            break;
        }
        case Event::Type::ACCELERATION: {
            const Acceleration& a = static_cast<const EventAcceleration&>(event).getAcceleration();
            r.kind = InputRecord::Kind::Tilt;
            r.ax = a.x;
            r.ay = a.y;
            r.az = a.z;
            r.timestamp = a.timestamp;
            break;
        }
        case Event::Type::CUSTOM:
            // Controller events arrive as custom events too, so they are picked out first; the
            // general branch below keeps nothing but a name.
            if (const auto* c = dynamic_cast<const EventController*>(&event)) {
                r.device = c->getControllerId();
                if (c->getControllerEventType() == EventController::ControllerEventType::GYRO) {
                    r.kind = InputRecord::Kind::Gyro;
                    r.ax = c->getRateX();
                    r.ay = c->getRateY();
                    r.az = c->getRateZ();
                    r.timestamp = c->getTimestamp();
                } else {
                    r.kind = InputRecord::Kind::Pad;
                    r.code = static_cast<int>(c->getControllerEventType());
                    r.control = c->getCode();
                    // For a pad event, x carries the control's value and not a position.
                    r.x = c->getValue();
                }
                break;
            }
            r.kind = InputRecord::Kind::Custom;
            r.name = static_cast<const EventCustom&>(event).getEventName();
            // A name the format cannot hold drops this one event instead of spoiling the
            // recording.
            if (r.name.empty() || r.name.size() > replay::kMaxText) return;
            break;
        default: return;
    }
    _rec.events.push_back(std::move(r));
}

// Injects the records that are due. They lie in order of arrival, so one cursor is enough: with
// the next record at frame 5, a call for frame 4 stops at once, and a call for frame 5 injects it
// when its point is reached. Points are compared as integers, so their values have to follow their
// order within a frame.
void ReplayDriver::feed(long frame, int point) {
    while (_cursor < _rec.events.size()) {
        const InputRecord& r = _rec.events[_cursor];
        if (r.frame > frame || (r.frame == frame && r.point > point)) break;
        // Advanced before the injection, so that handling the event cannot lead to the same record
        // being injected twice.
        ++_cursor;
        inject(r);
    }
    // Frames count from 0: a recording of 3 frames ends after frame 2, where 2 + 1 reaches 3.
    if (point == static_cast<int>(InputTap::Point::BetweenFrames) && frame + 1 >= _rec.frames) {
        log("replay: the recorded session is over");
        Director::getInstance()->end();
    }
}

void ReplayDriver::inject(const InputRecord& r) {
    InputTap* tap = InputTap::getInstance();
    switch (r.kind) {
        case InputRecord::Kind::Touch: {
            const auto code = static_cast<EventTouch::EventCode>(r.code);
            // An ended touch leaves _touches before the event is injected, and `list` holds plain
            // pointers. These references keep the objects alive until the handlers are done.
            std::vector<RefPtr<Touch>> keep;
            std::vector<Touch*> list;
            for (const replay::TouchPoint& p : r.touches) {
                // One Touch object serves an id from its beginning to its end, so what it gathers
                // between events is kept. BEGAN starts a new one, and so does an id that is not in
                // the map.
                RefPtr<Touch>& slot = _touches[p.id];
                if (code == EventTouch::EventCode::BEGAN || !slot) slot = makeRef<Touch>();
                // A cancelled touch stays where it was, as the input layer leaves it.
                if (code != EventTouch::EventCode::CANCELLED || slot->getLocation() != Vec2(p.x, p.y))
                    slot->setTouchInfo(p.id, Vec2(p.x, p.y));
                keep.push_back(slot);
                list.push_back(slot.get());
                // Forgetting the id lets the next touch that uses it start fresh. `slot` refers
                // into the map, so it must not be used after this.
                if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
                    _touches.erase(p.id);
            }
            EventTouch ev;
            ev.setEventCode(code);
            ev.setTouches(list);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Key: {
            EventKeyboard ev(static_cast<KeyCode>(r.code), r.pressed);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Mouse: {
            EventMouse ev(static_cast<EventMouse::MouseEventType>(r.code));
            ev.setLocation(Vec2(r.x, r.y));
            ev.setScrollData(r.scrollX, r.scrollY);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Tilt: {
            Acceleration a;
            a.x = r.ax;
            a.y = r.ay;
            a.z = r.az;
            a.timestamp = r.timestamp;
            EventAcceleration ev(a);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Pad: {
            EventController ev(static_cast<EventController::ControllerEventType>(r.code));
            ev.setControllerId(r.device);
            ev.setCode(r.control);
            ev.setValue(r.x);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Gyro: {
            EventController ev(EventController::ControllerEventType::GYRO);
            ev.setControllerId(r.device);
            ev.setRate(static_cast<float>(r.ax), static_cast<float>(r.ay), static_cast<float>(r.az), r.timestamp);
            tap->inject(&ev);
            break;
        }
        case InputRecord::Kind::Custom: {
            // The recorded session went to the background or came back: the frames stood still.
            Application* app = Application::getInstance();
            // Going to the background and coming back are repeated by calling the application
            // instead of injecting the event by name. With no application the record is passed
            // over.
            if (r.name == kEnterBackgroundEvent) {
                if (app) app->applicationDidEnterBackground();
                break;
            }
            if (r.name == kEnterForegroundEvent) {
                if (app) app->applicationWillEnterForeground();
                break;
            }
            EventCustom ev(r.name);
            tap->inject(&ev);
            break;
        }
    }
}

// Cuts the recording after the given number of frames: 100 keeps frames 0 to 99. Only the end is
// cut, because the settings and random state belong to the launch, so the file of a session's
// second run contains the first run as well.
replay::Recording ReplayDriver::upTo(long frames) const {
    replay::Recording r;
    r.version = _rec.version;
    r.seed = _rec.seed;
    r.randomState = _rec.randomState;
    r.mode = _rec.mode;
    r.rank = _rec.rank;
    r.autoplay = _rec.autoplay;
    r.language = _rec.language;
    r.style = _rec.style;
    r.windowWidth = _rec.windowWidth;
    r.windowHeight = _rec.windowHeight;
    r.step = _rec.step;
    r.settings = _rec.settings;
    r.frames = frames;
    for (const auto& t : _rec.frameTimes)
        if (t.first < frames) r.frameTimes.push_back(t);
    for (const InputRecord& e : _rec.events)
        if (e.frame < frames) r.events.push_back(e);
    return r;
}

// Writes a file when RunDriver has reported more runs than were seen so far. `frames` is the
// number of complete frames and becomes the file's length; frameTime passes the index of the frame
// just beginning, which is the same number.
void ReplayDriver::keepReportedRuns(long frames) {
    const int reported = RunDriver::getInstance()->getRunsReported();
    if (reported <= _runsSeen) return;
    // Counted before the write, so a failed write is logged once and not tried again on each
    // following frame.
    _runsSeen = reported;
    // _rec.mode is only what was asked for at launch; the mode being played is in GlobalData.
    const std::string mode = RunSetup::modeName(GlobalData::getInstance()->getEnemyModeType());
    const std::string path = keptPath(mode);
    FileUtils::getInstance()->createDirectory(FileUtils::getInstance()->getWritablePath() + kKeptFolder);
    std::string error;
    if (replay::writeFileAtomically(path, replay::write(upTo(frames)), &error))
        log("replay: the run of %s is kept in %s", mode.c_str(), path.c_str());
    else
        log("replay: the run of %s could not be kept: %s", mode.c_str(), error.c_str());
}

// Gives up recording for the rest of the session. Runs already written stay on disk, frameTime
// goes on passing measured times through, and finishing reports a requested file as not recorded.
void ReplayDriver::stopRecording(const char* why) {
    log("replay: recording stopped: %s", why);
    _recording = false;
    InputTap::getInstance()->setWatcher(nullptr);
    _rec.events.clear();
    _rec.frameTimes.clear();
}

// Returns false only when a requested session file was not written; a finished run that could not
// be kept is just logged.
bool ReplayDriver::finishing() {
    InputTap* tap = InputTap::getInstance();
    bool ok = true;
    if (_recording) {
        // Every frame begun has been played out.
        keepReportedRuns(_rec.frames);
        if (!_recordPath.empty()) {
            std::string error;
            if (replay::writeFileAtomically(_recordPath, replay::write(_rec), &error)) {
                log("replay: the session is recorded in %s", _recordPath.c_str());
            } else {
                std::fprintf(stderr, "veyrant: --record: %s\n", error.c_str());
                ok = false;
            }
        }
    } else if (!_recordPath.empty() && !_playing) {
        // Reached when recording stopped early or, as with a tour, did not begin.
        std::fprintf(stderr, "veyrant: --record: nothing was recorded (see the log)\n");
        ok = false;
    }
    _recording = false;
    // The hooks hold a pointer to this driver, so they are removed whether or not a file could be
    // written.
    tap->setWatcher(nullptr);
    tap->setFeed(nullptr);
    setFrameTimeSource(nullptr);
    _touches.clear();
    return ok;
}

// Removes the settings folder applyTo made, so it belongs after the last write to the store. A
// removal error is dropped, and a second call finds the name empty and returns.
void ReplayDriver::finished() {
    if (_tempData.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_tempData, ec);
    _tempData.clear();
}
