#pragma once
// The game's sound effects, one recipe each, as mono samples at synth::kRate.
#include "SoundSynth.h"

namespace assetgen {
namespace effects {

synth::Mono shootSound();
synth::Mono fireSound();
synth::Mono hitSound();
synth::Mono missSound();
synth::Mono attackSound();
synth::Mono loseLifeSound();
synth::Mono buttonSound();
synth::Mono trainSound();
synth::Mono trainModeSelectedSound();
synth::Mono startGameSound();
synth::Mono operationSound();
synth::Mono plainCueSound();
synth::Mono feverStartSound();
synth::Mono feveringSound();
synth::Mono feverEndSound();
synth::Mono updateScoreSound();
synth::Mono newRecordSound();
synth::Mono sealSound();
synth::Mono captureSound();
synth::Mono downTimeSound();
synth::Mono readySound();
synth::Mono numberCue(float midi);

}  // namespace effects
}  // namespace assetgen
