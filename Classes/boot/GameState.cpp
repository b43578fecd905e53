#include "boot/GameState.h"

#include "scene/SceneManager.h"

#include "data/EnemyModeDataManager.h"
#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/NewShootPointData.h"
#include "data/ShootPointData.h"
#include "data/UserData.h"
#include "effect/AnimManager.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "platform/ADHelper.h"
#include "platform/ADTimeChecker.h"
#include "platform/ContactWithAndroid.h"
#include "platform/GameController.h"
#include "platform/PlatformGlobalData.h"
#include "platform/PlatformUtil.h"
#include "platform/RvGLDataUtil.h"
#include "platform/ShareText.h"
#include "engine/platform/UserDefault.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameData.h"
#include "util/LogicUtil.h"
#include "util/PhysicsUtil.h"
#include "util/RvMathUtil.h"
#include "util/RvStringUtil.h"
#include "util/Util.h"
#include "view/ToastUtil.h"

void resetGameState() {
    // Users before what they use: a destructor may still reach a lower singleton
    // (the game controller leaves the notification centre, for one).
    // GLBmobUtil is not here: it holds nothing of its own, and a request in
    // flight keeps it as its delegate.
    static void (*const kDestroy[])() = {
        &PlatformUtil::destroyInstance,
        &GameController::destroyInstance,
        &ADHelper::destroyInstance,
        &ADTimeChecker::destroyInstance,
        &RvGLDataUtil::destroyInstance,
        &PlatformGlobalData::destroyInstance,
        &ContactWithAndroid::destroyInstance,
        &ToastUtil::destroyInstance,
        &SceneManager::destroyInstance,
        &EffectPlayer::destroyInstance,
        &PhysicsUtil::destroyInstance,
        &GameData::destroyInstance,
        &MusicManager::destroyInstance,
        &AnimManager::destroyInstance,
        &GlobalData::destroyInstance,
        &EnemyModeDataManager::destroyInstance,
        &NewShootPointData::destroyInstance,
        &ShootPointData::destroyInstance,
        &GameDataHelper::destroyInstance,
        &UserData::destroyInstance,
        &LanguageService::destroyInstance,
        &LogicUtil::destroyInstance,
        &RvMathUtil::destroyInstance,
        &RvStringUtil::destroyInstance,
        &Util::destroyInstance,
    };
    for (auto destroy : kDestroy) destroy();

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
