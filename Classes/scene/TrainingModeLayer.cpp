/*
 * Lays out the training selection and keeps its carousel, goal panel and play button in step
 * through shared state. The centre item's selected() stores the drill and rank in GlobalData, then
 * reaches this screen through the static current pointer, and onItemChanged refills the panel. The
 * play button passes no drill of its own; it only changes the scene and relies on what the
 * selection stored. The finder's entry goes round the carousel and prepares its own run.
 */
#include "scene/TrainingModeLayer.h"

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/RunModes.h"
#include "scene/SceneRouter.h"
#include "scene/TrainingModeItem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "view/FocusRing.h"
#include "util/GLShapeDrawer.h"
#include "view/RvLabel.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

int TrainingModeLayer::rememberedIndex = 0;
TrainingModeLayer* TrainingModeLayer::current = nullptr;

// rememberedIndex is a position in this list, so reordering the drills changes which one it stands
// for.
const std::vector<EnemyModeType>& TrainingModeLayer::offeredDrills() {
    static const std::vector<EnemyModeType> drills = {JiChu, Fangshoufanji, Yali, Yidong,
                                                      Duilie, Ganrao, ZenMode, SpeedBall};
    return drills;
}

TrainingModeLayer* TrainingModeLayer::create() {
    return createWith<TrainingModeLayer>(&TrainingModeLayer::init);
}

TrainingModeLayer::~TrainingModeLayer() {
    // If a new screen is created before the old one is destroyed, current already points at the
    // new one, and the old destructor must not clear it.
    if (current == this) current = nullptr;
}

bool TrainingModeLayer::init() {
    if (!SceneBaseLayer::init()) return false;
    // Set before the menu is built, because selecting the centre item there looks the screen up
    // through getCurrent().
    current = this;
    createGameBackground(true, true);
    createBackButton([](Ref*) { sceneRouter()->gotoScene(SceneType::Home); });
    // The panel has to exist before initModeMenu: that selects the centre item, and onItemChanged
    // would skip a null panel and leave the goal empty.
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
    // The public setter takes any index, so it is checked against the items built; with eight
    // items 0 to 7 pass and the rest become 0.
    if (rememberedIndex < 0 || rememberedIndex >= static_cast<int>(items.size())) rememberedIndex = 0;
    carousel = RecycleScrollLayer::create(items, 7, Vec2(0, -180), Vec2(win.width / 2 - 430, win.height / 2 + 250),
                                          Rect(0, 0, win.width / 2, win.height), rememberedIndex, 1.f);
    if (carousel) {
        addChild(carousel);
        // This first selection stores a drill and rank and fills the goal, so play works without
        // any scrolling.
        if (RecycleScrollNode* centre = carousel->getItem(rememberedIndex)) centre->selected();
        FocusRing::setFirst(this, carousel);
    }
    // With the menu at the origin, its buttons can be placed in window coordinates.
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    playButton = RvScaleButton::create("btn_playmode.png",
                                       [](Ref*) { sceneRouter()->gotoScene(SceneType::Game); });
    playButton->setSoundType(4);
    playButton->setPosition(win.width / 2 + 460, win.height / 2 - 390);
    menu->addChild(playButton);
    initFinderEntry(menu);
}

void TrainingModeLayer::initFinderEntry(Node* menu) {
    const Size win = Director::getInstance()->getWinSize();
    LanguageService* lang = LanguageService::getInstance();
    const float x = win.width / 2 + 460;
    // Under the goal's frame (820 x 460 around y + 140), above the play button.
    const Color4B text = GlobalData::getInstance()->getTextColor();
    // The frame's lower edge is at 140 - 230 = -90 from the window's middle, so the line runs 18
    // below it.
    if (Sprite* line = GLShapeDrawer::drawLine(Vec2(x - 380, win.height / 2 - 108), Vec2(x + 380, win.height / 2 - 108), 2)) {
        line->setColor(Color3B(text.r, text.g, text.b));
        line->setOpacity(150);
        addChild(line);
    }
    if (RvLabel* about = RvLabel::create(lang->getText("在你现在的灵敏度附近分段试玩，找出你瞄得最好的灵敏度"), 28,
                                         Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                         RvLabel::getLanguageFontName())) {
        about->setTextColor(text);
        about->setPosition(x, win.height / 2 - 140);
        // Keeps the text within 800: a 1000-wide line is scaled to 0.8.
        if (about->getContentSize().width > 800) about->setScale(800 / about->getContentSize().width);
        addChild(about);
    }
    finderButton = RvTextButton::create(lang->getText("灵敏度探测"), [](Ref*) { openFinder(); }, 40, Size(480, 96));
    if (!finderButton) return;
    finderButton->setPosition(x, win.height / 2 - 218);
    menu->addChild(finderButton);
    finderBadge = RvLabel::create(lang->getText("新"), 26, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                  RvLabel::getLanguageFontName());
    if (finderBadge) {
        finderBadge->setTextColor(Color4B(255, 214, 64, 255));
        finderBadge->enableOutline(Color4B(0, 0, 0, 255), 2);
        const Size b = finderButton->getContentSize();
        // The badge is a child of the button and is placed in the button's own space: for a 480 x
        // 96 button at 468, 88, by the top right corner.
        finderBadge->setPosition(b.width - 12, b.height - 8);
        finderBadge->setRotation(18);
        finderButton->addChild(finderBadge, 5);
    }
}

// The mode is prepared before the scene changes, so the game starts with the finder and not with
// the drill chosen in the carousel.
void TrainingModeLayer::openFinder() {
    RunSetup::prepare(SensitivityFinder, 0);
    sceneRouter()->gotoScene(SceneType::Game);
}

void TrainingModeLayer::onItemChanged() {
    if (itemInfo) itemInfo->resetInfoWithType(GlobalData::getInstance()->getEnemyModeType());
}
