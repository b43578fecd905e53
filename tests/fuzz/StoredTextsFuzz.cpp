// Texts the game stores and parses back on the next launch, as an older or
// damaged install may have left them: the histories, the free shoot-button
// layout, the adverts' weights and numbers kept as text. The input's
// NUL-separated pieces become those stored values; then the game starts
// afresh on that store and reads them.
#include <cmath>
#include <string>
#include <vector>

#include "boot/GameState.h"
#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/NewShootPointData.h"
#include "data/UserData.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"

VEYRANT_FUZZ_TARGET(stored_texts) {
    fuzz::freshGame();
    const std::vector<std::string> p = fuzz::pieces(data, size, 9);
    auto piece = [&](size_t i) { return i < p.size() ? p[i] : std::string(); };
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("KEY_SCORES", piece(0));
    store->setStringForKey("KEY_REACTIONTIMES", piece(1));
    UserData::getInstance()->setStringValue(LeftShootPoint, piece(2));
    UserData::getInstance()->setStringValue(RightShootPoint, piece(3));
    GameDataHelper::getInstance()->setStringValue(BannerAdWeights, piece(4));
    GameDataHelper::getInstance()->setStringValue(InterstitialAdWeights, piece(5));
    GameDataHelper::getInstance()->setStringValue(VideoAdWeights, piece(6));
    for (auto [type, i] : {std::pair{BestScore, 7}, std::pair{Sensitivity, 8}})
        store->setStringForKey(UserData::getInstance()->getDataModelByType(type).key.c_str(), piece(i));
    store->flush();

    resetGameState();  // the next launch
    GlobalData* global = GlobalData::getInstance();
    for (const std::vector<float>& history : {global->getScores(), global->getReactionTimes()})
        for (float v : history)
            if (!std::isfinite(v)) fuzz::fail("a stored history read back a value that is not finite");
    for (int side : {0, 1}) {
        const eng::Vec2 point = NewShootPointData::getInstance()->getShootPoint(side);
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) fuzz::fail("a shoot button placed off any number");
        float scale = 0, opacity = 0;
        NewShootPointData::getInstance()->getShootButtonSizeRate(side, scale, opacity);
    }
    GameController* controller = GameController::getInstance();
    controller->refreshGameInfos();
    for (const std::vector<int>* weights :
         {&controller->getBannerWeights(), &controller->getInterstitialWeights(), &controller->getVideoWeights()}) {
        const int source = PlatformUtil::drawAdSource(*weights);
        if (source < 0 || source > 2) fuzz::fail("an ad source outside 0..2");
    }
    for (const std::string& text : p) (void)PlatformUtil::isValidPercentStr(text);
    (void)UserData::getInstance()->getValue(BestScore);
    (void)UserData::getInstance()->getFloatValue(Sensitivity);
}
