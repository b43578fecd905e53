#include "boot/GameState.h"

#include "data/GlobalData.h"
#include "platform/PlatformUtil.h"
#include "platform/ShareText.h"
#include "engine/platform/UserDefault.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingModeLayer.h"
#include "util/Singleton.h"

void resetGameState() {
    // Every game singleton, newest first: one made while another was built,
    // or after it, goes before it, so a destructor still finds what it uses.
    singletons::resetAll();

    // Hooks the platform bridge installs on its first use, and settings kept
    // outside any instance.
    GlobalData::setEventReporter(nullptr);
    PlatformUtil::setPromotionRequester(nullptr);
    ShareText::resetStoreLinks();
    // The screens' process-wide flags: home not shown yet, the drill list on its first drill.
    HomeLayer::resetFlags();
    TrainingModeLayer::setRememberedIndex(0);

    // The store goes last: the destructors above may still have written to it.
    eng::UserDefault::destroyInstance();
}
