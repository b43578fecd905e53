#pragma once
// Background music (one track at a time) and sound effects (any number of
// instances), decoded through FFmpeg into cached PCM and mixed into an SDL2
// audio device. Without a device (headless, tests, or SDL audio failing) a
// null output consumes the mix in update(dt), so effects finish on game time.
//
// Call everything from the main thread. File names resolve through
// FileUtils' search paths unless absolute. A missing or undecodable file
// logs one line and plays silence.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace eng {

class AudioMixer;
class AudioLoader;

enum class AudioKind { Music, Effect };
enum class AudioEvent { Started, Stopped, Finished, Paused, Resumed, Failed };
const char* toString(AudioKind k);
const char* toString(AudioEvent e);

// One entry of the engine's history of what started and stopped.
struct AudioRecord {
    double time = 0;  // Clock::now() when the main thread saw it
    AudioKind kind = AudioKind::Effect;
    std::string file;  // the name as asked for
    unsigned id = 0;   // effect instance id, or the music track's serial
    AudioEvent event = AudioEvent::Started;
};

class AudioEngine {
public:
    static constexpr int kMixRate = 44100;
    // The game's "effects off" value; never handed out as an id.
    static constexpr unsigned kInvalidId = 0xFFFFFFFFu;

    static AudioEngine* getInstance();
    // Stops everything, closes the device, joins the decoding thread and
    // drops the caches. The engine starts again on next use.
    void end();

    // Output. With null output on, no device is opened and update(dt) mixes.
    void setNullOutput(bool on);
    bool isNullOutput() const { return _nullOutput || _deviceFailed; }
    bool isDeviceOpen() const { return _device != 0; }

    // Once per frame: the null output consumes dt seconds of the mix; decoded
    // music starts and finished sounds are recorded.
    void update(float dt);

    // Music. Playing replaces the current track; the file decodes on a worker
    // thread and starts when ready, reporting "playing" meanwhile.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // False when stopped, paused, finished, or the file could not be played.
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    // Blocks until queued music decoding is done and applies the results.
    void finishPendingLoads();

    // Effects. Decoded at preload or at first play.
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    bool isEffectLoaded(const std::string& file) const;
    // Returns a new instance id (never 0 nor kInvalidId), also when the file
    // failed; such an instance is silent and never reports playing.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    bool isEffectPlaying(unsigned id);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // History, oldest first (the oldest entries drop beyond a few thousand).
    const std::vector<AudioRecord>& getLog() const { return _log; }
    void clearLog() { _log.clear(); }

    // Peak level per channel of what the null output consumed in the last
    // update, while measured: otherwise the null output makes no samples
    // (its voices still move on and end exactly as when mixed) and the peaks
    // stay 0.
    void setOutputMeasured(bool on) { _measureOutput = on; }
    float getLastOutputPeak(int channel) const { return channel == 0 ? _peak[0] : _peak[1]; }

    // Decodes a file (name resolved like the others) to PCM at kMixRate.
    // Null when missing or undecodable, the reason in *error.
    static std::shared_ptr<const PcmBuffer> decodeFile(const std::string& file, std::string* error = nullptr);

private:
    AudioEngine();
    enum class MusicState { None, Loading, Playing, Paused, Stopped, Failed };
    struct Music {
        std::string file, path;
        bool loop = true;
        unsigned serial = 0;
        MusicState state = MusicState::None;
        bool pauseWhenLoaded = false;
    };
    struct EffectEntry {
        std::shared_ptr<const PcmBuffer> pcm;  // null: failed, stays silent
    };

    void ensureOutput();
    void closeDevice();
    void record(AudioKind kind, const std::string& file, unsigned id, AudioEvent ev);
    void poll();  // finished voices and finished decodes
    void startMusic(std::shared_ptr<const PcmBuffer> pcm);
    // Looks a file up; logs once per name when it is missing. "" if missing.
    std::string resolve(const std::string& file);
    // Cached decode of an effect; null when missing or undecodable.
    std::shared_ptr<const PcmBuffer> loadEffect(const std::string& file);
    unsigned nextId();
    static void deviceCallback(void* self, unsigned char* stream, int len);

    std::unique_ptr<AudioMixer> _mixer;
    std::unique_ptr<AudioLoader> _loader;
    uint32_t _device = 0;
    bool _nullOutput = false;
    bool _deviceFailed = false;
    bool _sdlAudioInitByUs = false;
    double _pendingFrames = 0;
    float _peak[2] = {0, 0};
    bool _measureOutput = false;
    std::vector<float> _scratch;

    Music _music;
    unsigned _musicSerial = 0;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::unordered_map<std::string, std::shared_ptr<const PcmBuffer>> _musicCache;  // by path
    std::unordered_map<std::string, EffectEntry> _effects;                          // by path
    std::unordered_map<unsigned, std::string> _liveEffects;                         // id -> name
    std::unordered_set<unsigned> _pausedEffects;
    std::unordered_set<std::string> _reported;  // names whose failure was logged
    unsigned _lastId = 0;
    std::vector<AudioRecord> _log;
};

}  // namespace eng
