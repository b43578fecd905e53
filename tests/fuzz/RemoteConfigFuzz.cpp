// A backend reply as the game takes it: the configuration row handed to the
// game controller and stored, then read back as the adverts' weights.
#include <string>

#include "data/GameDataHelper.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"
#include "platform/GLBmobUtil.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"

VEYRANT_FUZZ_TARGET(remote_config) {
    fuzz::freshGame();
    // The kit hands the body over as C text.
    const std::string body(reinterpret_cast<const char*>(data), size);
    GLBmobUtil::getInstance()->onGetSucess(body.c_str());
    GameController* controller = GameController::getInstance();
    for (const std::vector<int>* weights :
         {&controller->getBannerWeights(), &controller->getInterstitialWeights(), &controller->getVideoWeights()}) {
        const int source = PlatformUtil::drawAdSource(*weights);
        if (source < 0 || source > 2) fuzz::fail("an ad source outside 0..2");
    }
    (void)GameDataHelper::getInstance()->getValue(AdIntervalMs);
}
