#include "scene/TrainingModeLayer.h"

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "scene/SceneRouter.h"
#include "scene/TrainingModeItem.h"
#include "engine/ui/Menu.h"
#include "view/FocusRing.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvScaleButton.h"

using namespace eng;

int TrainingModeLayer::rememberedIndex = 0;
TrainingModeLayer* TrainingModeLayer::current = nullptr;

const std::vector<EnemyModeType>& TrainingModeLayer::offeredDrills() {
    static const std::vector<EnemyModeType> drills = {JiChu, Fangshoufanji, Yali, Yidong,
                                                      Duilie, Ganrao, ZenMode, SpeedBall};
    return drills;
}

TrainingModeLayer* TrainingModeLayer::create() {
    return createWith<TrainingModeLayer>(&TrainingModeLayer::init);
}

TrainingModeLayer::~TrainingModeLayer() {
    if (current == this) current = nullptr;
}

bool TrainingModeLayer::init() {
    if (!SceneBaseLayer::init()) return false;
    current = this;
    createGameBackground(true, true);
    createBackButton([](Ref*) { sceneRouter()->gotoScene(SceneType::Home); });
    initItemInfo();
    initModeMenu();
    return true;
}

void TrainingModeLayer::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(0);
}

void TrainingModeLayer::onKeyReleased(KeyCode code, Event*) {
    // The back key leads home, like the back button.
    if (code == KeyCode::KEY_BACK) sceneRouter()->gotoScene(SceneType::Home);
}

void TrainingModeLayer::initItemInfo() {
    const Size win = Director::getInstance()->getWinSize();
    itemInfo = TrainingItemInfo::create();
    itemInfo->setPosition(win.width / 2 + 460, win.height / 2 + 140);
    addChild(itemInfo);
}

void TrainingModeLayer::initModeMenu() {
    const Size win = Director::getInstance()->getWinSize();
    const std::vector<EnemyModeType>& drills = offeredDrills();
    std::vector<RecycleScrollNode*> items;
    for (size_t i = 0; i < drills.size(); ++i) {
        if (TrainingModeItem* item = TrainingModeItem::create(static_cast<int>(i), drills[i])) items.push_back(item);
    }
    if (rememberedIndex < 0 || rememberedIndex >= static_cast<int>(items.size())) rememberedIndex = 0;
    carousel = RecycleScrollLayer::create(items, 7, Vec2(0, -180), Vec2(win.width / 2 - 430, win.height / 2 + 250),
                                          Rect(0, 0, win.width / 2, win.height), rememberedIndex, 1.f);
    if (carousel) {
        addChild(carousel);
        if (RecycleScrollNode* centre = carousel->getItem(rememberedIndex)) centre->selected();
        FocusRing::setFirst(this, carousel);
    }
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    playButton = RvScaleButton::create("btn_playmode.png",
                                       [](Ref*) { sceneRouter()->gotoScene(SceneType::Game); });
    playButton->setSoundType(4);
    playButton->setPosition(win.width / 2 + 460, win.height / 2 - 390);
    menu->addChild(playButton);
}

void TrainingModeLayer::onItemChanged() {
    if (itemInfo) itemInfo->resetInfoWithType(GlobalData::getInstance()->getEnemyModeType());
}
