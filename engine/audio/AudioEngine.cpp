/*
 * Plays one music track and overlapping sound effects, keeping the main thread's view of what is
 * sounding in step with a mixer that SDL's audio thread may be consuming. Play calls find the
 * decoded samples in a cache, or decode them, and hand them to the mixer: effects decode on the
 * spot, music goes through a loader and starts later. poll() closes the loop by collecting
 * finished voices and finished decodes, turning them into state changes and log records. Most
 * public calls poll first, so they act on current state. Only the mixer and the loader's locked
 * members are shared between threads; the rest belongs to the main thread.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <map>
#endif

#include "engine/audio/AudioMixer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

const char* toString(AudioKind k) { return k == AudioKind::Music ? "music" : "effect"; }

const char* toString(AudioEvent e) {
    switch (e) {
        case AudioEvent::Started: return "started";
        case AudioEvent::Stopped: return "stopped";
        case AudioEvent::Finished: return "finished";
        case AudioEvent::Paused: return "paused";
        case AudioEvent::Resumed: return "resumed";
        case AudioEvent::Failed: return "failed";
    }
    return "?";
}

// A music file the loader finished: its samples, or why there are none.
struct LoadedMusic {
    // The resolved path; poll() matches it against the current track and uses it as the cache key.
    std::string path;
    std::shared_ptr<const PcmBuffer> pcm;
    std::string error;
};

#ifndef __EMSCRIPTEN__
// Decodes music files one at a time on a worker thread, so a long track
// never holds up a frame. Results are collected by the main thread.
class AudioLoader {
public:
    using Result = LoadedMusic;

    // A std::thread destroyed while still joinable terminates the program, so the join has to
    // happen here at the latest.
    ~AudioLoader() { shutdown(); }

    void request(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        // _current keeps its last value after a decode ends, so it counts as a duplicate only
        // while _busy is set.
        if ((_busy && _current == path) || std::find(_queue.begin(), _queue.end(), path) != _queue.end()) return;
        _queue.push_back(path);
        // The thread starts with the first request. After shutdown() it is joined and no longer
        // joinable, so a later request clears both flags and starts a new one.
        if (!_thread.joinable()) {
            _stop = false;
            _abort = false;
            _thread = std::thread([this] { run(); });
        }
        _wake.notify_one();
    }

    std::vector<Result> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<Result> out;
        out.swap(_results);
        return out;
    }

    void waitIdle() {
        std::unique_lock<std::mutex> lock(_mutex);
        // An empty queue is not enough, because the last file leaves the queue before it is
        // decoded; _busy covers that time. Without a running thread nothing would ever notify,
        // hence the last condition.
        _idle.wait(lock, [this] { return (_queue.empty() && !_busy) || !_thread.joinable(); });
    }

    // Sets the flags under the lock, so the worker cannot miss them between testing its wait
    // condition and going to sleep. _abort asks a decode in progress to give up early. The join
    // happens with the mutex released, because the worker must take it again to leave its loop.
    void shutdown() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
            _abort = true;
            _queue.clear();
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
        std::lock_guard<std::mutex> lock(_mutex);
        _results.clear();
        _busy = false;
        _idle.notify_all();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) break;
            _current = _queue.front();
            _queue.pop_front();
            _busy = true;
            // Decoding runs unlocked so that request() and take() never wait for it. Only this
            // thread writes _current, so reading it here needs no lock.
            lock.unlock();
            Result r;
            r.path = _current;
            r.pcm = decodeAudioFile(r.path, AudioEngine::kMixRate, &r.error, &_abort);
            lock.lock();
            // A decode cut short by shutdown() is dropped, otherwise it would be reported as a
            // file that cannot be decoded.
            if (!_stop) _results.push_back(std::move(r));
            _busy = false;
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::string> _queue;
    std::vector<Result> _results;
    std::string _current;
    bool _busy = false;
    bool _stop = false;
    std::atomic<bool> _abort{false};
    std::thread _thread;
};

#else
// No threads in the browser without cross-origin isolation: music decodes on
// the main thread a few packets per update (a whole track at once would hold
// up a frame), one file at a time, and is kept, so switching between tracks
// costs nothing after the first time.
class AudioLoader {
public:
    using Result = LoadedMusic;

    void request(const std::string& path) {
        for (const Result& r : _results)
            if (r.path == path) return;
        for (const Job& j : _jobs)
            if (j.path == path) return;
        auto known = _decoded.find(path);
        if (known != _decoded.end()) {
            // The copy shares the samples through the shared_ptr; only the path and error strings
            // are duplicated.
            _results.push_back(known->second);
            return;
        }
        Job job;
        job.path = path;
        job.decoder = std::make_unique<AudioFileDecoder>();
        // A file that fails to open still becomes a job, without a decoder. It then travels
        // through take() like the others, and the error reaches poll() the same way as a decoding
        // failure.
        if (!job.decoder->open(path, AudioEngine::kMixRate, &job.error)) job.decoder.reset();
        _jobs.push_back(std::move(job));
    }

    std::vector<Result> take() {
        // About 5 ms of mp3 here; the track is whole in a second or two of frames.
        constexpr int kPacketsPerTurn = 200;
        // Only the front job moves on, so the cost of a turn does not grow with the number of
        // waiting files. A job without a decoder has nothing to decode and finishes at once.
        if (!_jobs.empty()) {
            Job& j = _jobs.front();
            if (!j.decoder || j.decoder->decodeSome(kPacketsPerTurn)) finishFront();
        }
        std::vector<Result> out;
        out.swap(_results);
        return out;
    }

    // Decodes everything left on the calling thread, blocking it until the last job is done.
    void waitIdle() {
        while (!_jobs.empty()) finishFront();
    }

    void shutdown() {
        _jobs.clear();
        _results.clear();
        _decoded.clear();
    }

private:
    struct Job {
        std::string path;
        std::unique_ptr<AudioFileDecoder> decoder;
        std::string error;
    };

    // Turns the front job into a result, decoding whatever is left of it first. Failures are not
    // put in _decoded. The job is popped last, because j refers into the deque.
    void finishFront() {
        Job& j = _jobs.front();
        Result r;
        r.path = j.path;
        r.error = j.error;
        if (j.decoder) r.pcm = j.decoder->finish(&r.error);
        if (r.pcm) {
            logDebug("audio: %s decoded (%.1f s)", r.path.c_str(), r.pcm->duration());
            _decoded[r.path] = r;
        }
        _results.push_back(std::move(r));
        _jobs.pop_front();
    }

    std::deque<Job> _jobs;
    std::vector<Result> _results;
    std::map<std::string, Result> _decoded;
};
#endif

namespace {
// Log entries kept before record() drops the oldest quarter.
constexpr size_t kLogLimit = 4096;
// Frames the null output consumes per step, which also fixes the size of _scratch.
constexpr int kChunkFrames = 1024;
// Caps one update after a long stall: at most 60 s, or 2,646,000 frames, are consumed.
constexpr float kMaxUpdateSeconds = 60.f;
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: the device thread may still call back during exit.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : _mixer(std::make_unique<AudioMixer>()), _loader(std::make_unique<AudioLoader>()) {}

// The stop calls come first so that sounds still live get their Stopped records. The loader is
// joined and the device closed before the mixer is emptied, and the last finished ids are thrown
// away. Clearing _deviceFailed lets the next play try the device again. The log, volumes and id
// counters survive, so ids go on from where they were.
void AudioEngine::end() {
    stopAllEffects();
    stopBackgroundMusic(false);
    _loader->shutdown();
    closeDevice();
    _mixer->clearMusic();
    _mixer->removeAllEffects();
    _mixer->takeFinished(nullptr, nullptr);
    _music = Music{};
    _musicCache.clear();
    _effects.clear();
    _liveEffects.clear();
    _pausedEffects.clear();
    _reported.clear();
    _deviceFailed = false;
    _pendingFrames = 0;
    _peak[0] = _peak[1] = 0;
}

// ---- output ----------------------------------------------------------------

void AudioEngine::setNullOutput(bool on) {
    _nullOutput = on;
    // Turning null output off opens nothing here; the next play call does so through
    // ensureOutput().
    if (on) closeDevice();
}

void AudioEngine::ensureOutput() {
    // A failure sticks until end(), so a machine without audio is not asked again, and logged
    // again, at each sound. Meanwhile isNullOutput() is true and update() consumes the mix.
    if (_nullOutput || _device || _deviceFailed) return;
    // Audio may already have been started elsewhere in the program; _sdlAudioInitByUs makes sure
    // it is shut down only if it was started here.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: no audio device (%s), sound goes to the null output", SDL_GetError());
            _deviceFailed = true;
            return;
        }
        _sdlAudioInitByUs = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // In frames: 1024 at 44100 Hz is about 23 ms per callback.
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int len) { deviceCallback(self, stream, len); };
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware wants.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        log("AudioEngine: cannot open the audio device (%s), sound goes to the null output", SDL_GetError());
        _deviceFailed = true;
        if (_sdlAudioInitByUs) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _sdlAudioInitByUs = false;
        }
        return;
    }
    // SDL opens a device paused; without this the callback would never run.
    SDL_PauseAudioDevice(_device, 0);
}

void AudioEngine::closeDevice() {
    if (_device) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback
        _device = 0;
    }
    if (_sdlAudioInitByUs) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioInitByUs = false;
    }
}

// Runs on SDL's audio thread, so it touches nothing but the mixer, which takes its own lock. len
// is in bytes and a stereo float frame takes 8, so 8192 bytes make 1024 frames.
void AudioEngine::deviceCallback(void* self, unsigned char* stream, int len) {
    auto* engine = static_cast<AudioEngine*>(self);
    engine->_mixer->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void AudioEngine::update(float dt) {
    _peak[0] = _peak[1] = 0;
    // With a device open the callback consumes the mix; doing it here too would move the voices on
    // twice.
    if (isNullOutput() && std::isfinite(dt) && dt > 0) {
        // The fraction of a frame is carried over so that time does not drift. A dt of 0.016 s is
        // 705.6 frames: 705 are consumed now, and the 0.6 left makes the next update 706.
        _pendingFrames += double(std::min(dt, kMaxUpdateSeconds)) * kMixRate;
        long frames = long(_pendingFrames);
        _pendingFrames -= double(frames);
        _scratch.resize(2 * kChunkFrames);
        // In locals: stores to the members could alias the samples.
        float peakL = 0, peakR = 0;
        while (frames > 0) {
            int n = int(std::min<long>(frames, kChunkFrames));
            if (!_measureOutput) {
                _mixer->advance(n);
                frames -= n;
                continue;
            }
            _mixer->mix(_scratch.data(), n);
            const float* x = _scratch.data();
            for (int i = 0; i < n; ++i) {
                peakL = std::max(peakL, std::fabs(x[2 * i]));
                peakR = std::max(peakR, std::fabs(x[2 * i + 1]));
            }
            frames -= n;
        }
        _peak[0] = peakL;
        _peak[1] = peakR;
    }
    // Comes after the mix, so a sound that ended during this dt is recorded in the same update.
    poll();
}

// ---- bookkeeping -----------------------------------------------------------

void AudioEngine::record(AudioKind kind, const std::string& file, unsigned id, AudioEvent ev) {
    // At 4096 entries the oldest 1024 go at once, so the costly shift of the vector happens once
    // per 1024 records rather than for each one.
    if (_log.size() >= kLogLimit) _log.erase(_log.begin(), _log.begin() + kLogLimit / 4);
    _log.push_back(AudioRecord{Clock::getInstance()->now(), kind, file, id, ev});
}

// Brings the engine's state up to date with the mixer and the loader. Voices that ended are
// handled before new decodes, so a track started here is not confused with an earlier one.
void AudioEngine::poll() {
    std::vector<unsigned> done;
    unsigned musicDone = 0;
    _mixer->takeFinished(&done, &musicDone);
    // Puts the records of one poll in id order, whatever order the mixer reported them in.
    std::sort(done.begin(), done.end());
    for (unsigned id : done) {
        auto it = _liveEffects.find(id);
        // The device thread can finish a voice between the poll and the removal in stopEffect().
        // That id arrives here after its Stopped record and is skipped.
        if (it == _liveEffects.end()) continue;
        record(AudioKind::Effect, it->second, id, AudioEvent::Finished);
        _liveEffects.erase(it);
        _pausedEffects.erase(id);
    }
    // Zero means no track ended. The serial check ignores the end of a track that has since been
    // replaced, even by the same file.
    if (musicDone && musicDone == _music.serial && _music.state == MusicState::Playing) {
        _music.state = MusicState::Stopped;
        record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Finished);
    }
    for (auto& r : _loader->take()) {
        if (!r.pcm) log("AudioEngine: cannot decode \"%s\": %s", r.path.c_str(), r.error.c_str());
        _musicCache[r.path] = r.pcm;  // a failure is kept too, so it is not decoded again
        // A result for a track that was stopped or replaced while loading is only cached.
        if (_music.state != MusicState::Loading || _music.path != r.path) continue;
        if (r.pcm) {
            startMusic(r.pcm);
        } else {
            _music.state = MusicState::Failed;
            record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Failed);
        }
    }
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    // insert() reports true only for a name not seen before, so each missing name is logged once
    // until end() clears the set.
    if (path.empty() && _reported.insert(file).second)
        log("AudioEngine: sound file \"%s\" not found", file.c_str());
    return path;
}

// Matters when the counter wraps: after 0xFFFFFFFE it skips 0xFFFFFFFF and 0 and goes on at 1,
// passing over ids of effects still live, such as a long loop.
unsigned AudioEngine::nextId() {
    do {
        ++_lastId;
    } while (_lastId == 0 || _lastId == kInvalidId || _liveEffects.count(_lastId));
    return _lastId;
}

// ---- music -----------------------------------------------------------------

void AudioEngine::startMusic(std::shared_ptr<const PcmBuffer> pcm) {
    _mixer->setMusic(std::move(pcm), _music.loop, _music.serial);
    // setMusic() installs a fresh, unpaused voice, so the pause asked for during loading has to be
    // applied after it. The log then shows Paused before Started.
    _mixer->setMusicPaused(_music.pauseWhenLoaded);
    _music.state = _music.pauseWhenLoaded ? MusicState::Paused : MusicState::Playing;
    _music.pauseWhenLoaded = false;
    record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Started);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ensureOutput();
    // A track that already ran out gets its Finished record here instead of a Stopped one below.
    poll();
    if (_music.state == MusicState::Playing || _music.state == MusicState::Paused)
        record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Stopped);
    _mixer->clearMusic();
    _music = Music{};
    _music.file = file;
    _music.loop = loop;
    _music.serial = ++_musicSerial;
    _music.path = resolve(file);
    if (_music.path.empty()) {
        _music.state = MusicState::Failed;
        record(AudioKind::Music, file, _music.serial, AudioEvent::Failed);
        return;
    }
    auto it = _musicCache.find(_music.path);
    // No entry means never decoded, so the loader is asked; an entry with samples starts at once;
    // a null entry is a remembered failure and is not tried again.
    if (it == _musicCache.end()) {
        _music.state = MusicState::Loading;
        _loader->request(_music.path);
    } else if (it->second) {
        startMusic(it->second);
    } else {
        _music.state = MusicState::Failed;
        record(AudioKind::Music, file, _music.serial, AudioEvent::Failed);
    }
}

// A track still loading becomes Stopped without a record, since it never started. With releaseData
// the cache entry goes too, even a remembered failure, so the next play asks the loader again.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    poll();
    if (_music.state == MusicState::Playing || _music.state == MusicState::Paused)
        record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Stopped);
    if (_music.state == MusicState::Playing || _music.state == MusicState::Paused ||
        _music.state == MusicState::Loading)
        _music.state = MusicState::Stopped;
    _music.pauseWhenLoaded = false;
    _mixer->clearMusic();
    if (releaseData && !_music.path.empty()) _musicCache.erase(_music.path);
}

// While the track loads there is no voice to pause, so the wish is kept in pauseWhenLoaded for
// startMusic(). A repeated pause changes nothing and leaves no record.
void AudioEngine::pauseBackgroundMusic() {
    poll();
    if (_music.state == MusicState::Playing) {
        _mixer->setMusicPaused(true);
        _music.state = MusicState::Paused;
    } else if (_music.state == MusicState::Loading && !_music.pauseWhenLoaded) {
        _music.pauseWhenLoaded = true;
    } else {
        return;
    }
    record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Paused);
}

void AudioEngine::resumeBackgroundMusic() {
    poll();
    if (_music.state == MusicState::Paused) {
        _mixer->setMusicPaused(false);
        _music.state = MusicState::Playing;
    } else if (_music.state == MusicState::Loading && _music.pauseWhenLoaded) {
        _music.pauseWhenLoaded = false;
    } else {
        return;
    }
    record(AudioKind::Music, _music.file, _music.serial, AudioEvent::Resumed);
}

bool AudioEngine::isBackgroundMusicPlaying() {
    poll();
    return _music.state == MusicState::Playing || (_music.state == MusicState::Loading && !_music.pauseWhenLoaded);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN and infinity become 0, since clamp alone would let a NaN through.
    _musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    _mixer->setMusicVolume(_musicVolume);
}

void AudioEngine::finishPendingLoads() {
    _loader->waitIdle();
    // The loader only holds the results; this poll caches them and starts the waiting track.
    poll();
}

// ---- effects ---------------------------------------------------------------

std::shared_ptr<const PcmBuffer> AudioEngine::loadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    auto it = _effects.find(path);
    if (it != _effects.end()) return it->second.pcm;
    std::string error;
    // Decodes on the calling thread, so a first play holds up the frame unless the effect was
    // preloaded. A failure is stored as null and not retried until unloadEffect() or end().
    auto pcm = decodeAudioFile(path, kMixRate, &error);
    if (!pcm) log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), error.c_str());
    _effects[path] = EffectEntry{pcm};
    return pcm;
}

void AudioEngine::preloadEffect(const std::string& file) { loadEffect(file); }

void AudioEngine::unloadEffect(const std::string& file) {
    // Instances already playing keep their own reference to the samples.
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    // Also forgets a failed decode, so the next play tries the file again.
    if (!path.empty()) _effects.erase(path);
}

bool AudioEngine::isEffectLoaded(const std::string& file) const {
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    auto it = _effects.find(path);
    return it != _effects.end() && it->second.pcm;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    ensureOutput();
    poll();
    // The id is taken before loading so that a failed play has one as well. It never enters
    // _liveEffects, so stopping, pausing or querying it does nothing.
    unsigned id = nextId();
    auto pcm = loadEffect(file);
    if (!pcm) {
        record(AudioKind::Effect, file, id, AudioEvent::Failed);
        return id;
    }
    AudioMixer::Params p;
    p.loop = loop;
    p.pitch = pitch;
    p.pan = pan;
    p.gain = gain;
    // The device thread may finish a very short sound before the next line runs. Its id then waits
    // in the mixer until the next poll(), when _liveEffects already has it.
    _mixer->addEffect(id, std::move(pcm), p);
    _liveEffects[id] = file;
    record(AudioKind::Effect, file, id, AudioEvent::Started);
    return id;
}

// The poll comes first, so an effect that ended by itself is recorded as Finished and the call
// then finds nothing to stop.
void AudioEngine::stopEffect(unsigned id) {
    poll();
    auto it = _liveEffects.find(id);
    if (it == _liveEffects.end()) return;
    _mixer->removeEffect(id);
    record(AudioKind::Effect, it->second, id, AudioEvent::Stopped);
    _liveEffects.erase(it);
    _pausedEffects.erase(id);
}

void AudioEngine::stopAllEffects() {
    poll();
    _mixer->removeAllEffects();
    std::vector<unsigned> ids;
    for (auto& e : _liveEffects) ids.push_back(e.first);
    // An unordered_map has no useful order; sorting makes the Stopped records follow the ids.
    std::sort(ids.begin(), ids.end());
    for (unsigned id : ids) record(AudioKind::Effect, _liveEffects[id], id, AudioEvent::Stopped);
    _liveEffects.clear();
    _pausedEffects.clear();
}

void AudioEngine::pauseEffect(unsigned id) {
    poll();
    auto it = _liveEffects.find(id);
    // _pausedEffects mirrors the mixer's pause flags, so a second pause is ignored and not
    // recorded.
    if (it == _liveEffects.end() || _pausedEffects.count(id)) return;
    _mixer->setEffectPaused(id, true);
    _pausedEffects.insert(id);
    record(AudioKind::Effect, it->second, id, AudioEvent::Paused);
}

void AudioEngine::resumeEffect(unsigned id) {
    poll();
    auto it = _liveEffects.find(id);
    if (it == _liveEffects.end() || !_pausedEffects.count(id)) return;
    _mixer->setEffectPaused(id, false);
    _pausedEffects.erase(id);
    record(AudioKind::Effect, it->second, id, AudioEvent::Resumed);
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    poll();
    return _liveEffects.count(id) && !_pausedEffects.count(id);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    _mixer->setEffectsVolume(_effectsVolume);
}

// Bypasses the caches and logs nothing: each call decodes anew and the caller gets the reason
// through error.
std::shared_ptr<const PcmBuffer> AudioEngine::decodeFile(const std::string& file, std::string* error) {
    std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (error) *error = "not found";
        return nullptr;
    }
    return decodeAudioFile(path, kMixRate, error);
}

}  // namespace eng
