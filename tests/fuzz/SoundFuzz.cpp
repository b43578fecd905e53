// Sound files as the audio module decodes them: the first byte picks the
// name the file gets (.mp3 or .m4a, as the game's sounds are), the rest is
// the file.
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"

VEYRANT_FUZZ_TARGET(sound) {
    if (size == 0) return;
    const std::string path = fuzz::freshGame() + ((data[0] & 1) ? "sound.m4a" : "sound.mp3");
    fuzz::writeFile(path, data + 1, size - 1);
    std::string error;
    auto pcm = eng::decodeAudioFile(path, 44100, &error);
    if (!pcm) {
        if (error.empty()) fuzz::fail("a refused sound came without a reason");
        return;
    }
    if (pcm->channels != 1 && pcm->channels != 2) fuzz::fail("decoded sound is neither mono nor stereo");
    if (pcm->samples.size() % size_t(pcm->channels) != 0) fuzz::fail("decoded samples are not whole frames");
}
