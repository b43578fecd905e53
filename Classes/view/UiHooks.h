#pragma once
// What the UI kit needs from the game above it: the click sound and the
// language its texts are set in. The game installs both at boot (as the
// Director's draw function is plugged in); until then clicks are silent and
// the texts are English.
#include <functional>

namespace UiHooks {

// Sound numbers of the game's sound table that the widgets use.
inline constexpr int kSilent = 0;
inline constexpr int kButtonSound = 1;

enum class Language { English, Chinese, Other };

// Plays the game's sound of that number.
void setClickSound(std::function<void(int sound)> play);
// Nothing for kSilent or before a player is installed.
void playClickSound(int sound);

void setLanguage(std::function<Language()> current);
Language language();

}  // namespace UiHooks
