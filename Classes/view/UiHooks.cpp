/*
 * Stores the two functions the game plugs in and calls them for the widgets, with silence and
 * English as defaults. Each sits in a function-local static, built at first use, so start-up order
 * does not matter.
 */
#include "view/UiHooks.h"

#include <utility>

namespace {

std::function<void(int)>& clickSound() {
    static std::function<void(int)> play;
    return play;
}

std::function<UiHooks::Language()>& currentLanguage() {
    static std::function<UiHooks::Language()> current;
    return current;
}

}  // namespace

namespace UiHooks {

void setClickSound(std::function<void(int sound)> play) { clickSound() = std::move(play); }

void playClickSound(int sound) {
    if (sound != kSilent && clickSound()) clickSound()(sound);
}

void setLanguage(std::function<Language()> current) { currentLanguage() = std::move(current); }

Language language() { return currentLanguage() ? currentLanguage()() : Language::English; }

}  // namespace UiHooks
