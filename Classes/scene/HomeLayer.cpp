/*
 * Builds the home screen, its settings strip and the credits board, and sends each button press on
 * to a scene, a board or a platform call. While building, the title, neon strip, buttons, settings
 * strip and notice are entered in actionPlayer's moveNodes by screen edge, so one appear or
 * disappear run covers them together. The night toggle stores its value and has the enclosing
 * HomeLayer fly out and go to Home again, because the style is picked up only by building the
 * screen anew. Two static flags outlive the layer and tell the first build from later ones.
 */
#include "scene/HomeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "platform/PlatformUtil.h"
#include "platform/ShareText.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/platform/UserDefault.h"
#include "data/RunModes.h"
#include "scene/SceneRouter.h"
#include "scene/AchievementChart.h"
#include "scene/GameSettingLayer.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameMapSquares.h"
#include "engine/ui/Menu.h"
#include "util/ActionPlayerNode.h"
#include "view/FocusRing.h"
#include "view/HoverTips.h"
#include "view/RvCheckBox.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;

// Static because each visit builds a new layer: homeShown is set by the first init,
// homeReadyPending is cleared by the first finished transition.
bool HomeLayer::homeShown = false;
bool HomeLayer::homeReadyPending = true;

void HomeLayer::resetFlags() {
    homeShown = false;
    homeReadyPending = true;
}

HomeLayer* HomeLayer::create() {
    return createWith<HomeLayer>(&HomeLayer::init);
}

bool HomeLayer::init() {
    if (!SceneBaseLayer::init()) return false;
    // createGameBackground may return null, so the squares are looked up through a check and both
    // fade-in branches test them again.
    GameMap* map = createGameBackground(true, false);
    initTitle();
    initButtons();
    if (!UserDefault::getInstance()->isPersistent()) initUnsavedNotice();
    GameMapSquares* squares = map ? map->getGameMapSquares() : nullptr;
    // homeShown is tested first, so the first build takes the plain fade-in whatever the previous
    // scene was. After that, coming from Home itself means a style switch, and any other origin
    // fades the squares in again.
    if (!homeShown) {
        homeShown = true;
        if (squares) squares->fadeInSoon();
    } else if (sceneRouter()->getPreSceneType() == SceneType::Home) {
        // Rebuilt after a style switch: everything flies in, then the strip sweeps again.
        actionPlayer->runAppearAction([this] {
            // initTitle has already started the sweep. Calling it again stops that one and starts
            // afresh from where the strip then stands.
            if (titleAnimation) titleAnimation();
        });
    } else if (squares) {
        squares->fadeInSoon();
    }
    return true;
}

void HomeLayer::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    if (homeReadyPending) {
        // Cleared before the call, so onHomeReady goes out once, however often home is entered
        // later.
        homeReadyPending = false;
        PlatformUtil::getInstance()->onHomeReady();
    }
    playSceneBackgroundMusic(0);
}

void HomeLayer::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::KEY_BACK) PlatformUtil::getInstance()->quitGame();
}

void HomeLayer::initTitle() {
    const Size win = Director::getInstance()->getWinSize();
    LanguageService* lang = LanguageService::getInstance();
    title = Sprite::create("title.png");
    // An empty sprite stands in for a missing picture, because the lines below use the pointer and
    // read its size without a check. The neon strip is treated the same way.
    if (!title) title = Sprite::create();
    Vec2 at(win.width / 2, win.height / 2 + 190);
    if (lang->isEnglish()) at.x += 50;
    title->setPosition(at);
    addChild(title, 1);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{title, 0, false});

    neonStrip = Sprite::create("title_nihongdeng.png");
    if (!neonStrip) neonStrip = Sprite::create();
    const Size t = title->getContentSize();
    // The offset is taken from the title's centre: for a title of 1000 by 300 the strip starts 300
    // to the right and 80 up, and Chinese adds another 150 to the right.
    Vec2 stripAt = at + Vec2(t.width / 2 - 200, t.height / 2 - 70);
    if (lang->isChinese()) stripAt.x += 150;
    neonStrip->setPosition(stripAt);
    // Order 0 against the title's 1, so the strip sweeps behind the lettering.
    addChild(neonStrip, 0);
    Sprite* strip = neonStrip;
    // Kept as a function so that init can restart the sweep after the fly-in. It stops the running
    // actions first, otherwise a second call would add a second sweep. The two moves of 320 cancel
    // out, so each four-second round ends where it began.
    titleAnimation = [strip] {
        strip->stopAllActions();
        strip->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(2.f, Vec2(-320, 0)), MoveBy::create(2.f, Vec2(320, 0)))));
    };
    titleAnimation();
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{neonStrip, 0, false});
}

void HomeLayer::initButtons() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    buttonMenu = Menu::create();
    buttonMenu->setPosition(Vec2::ZERO);
    addChild(buttonMenu, 1);

    // Each column takes a quarter of the width beyond 1920 as extra margin. At 1920 the columns
    // stand at 260 and 1715; at 2400 they stand at 380 and 2075.
    const float left = (W - 1920.f) / 4.f + 260.f;
    const float right = W - (W - 1920.f) / 4.f - 205.f;
    // Row 0 is the lowest. With a height of 1080 the rows lie at 170, 370, 570 and 770.
    auto row = [H](int r) { return H / 2 - 370.f + 200.f * r; };
    auto add = [this](const std::string& image, const Vec2& at, int moveType,
                      const std::function<void()>& action) {
        // The action is captured by value: the parameter refers to a temporary that is gone once
        // add returns, while the button keeps its callback.
        RvScaleButton* b = RvScaleButton::create(image, [action](Ref*) { action(); });
        // The picture name doubles as the button's key, which getButton compares when initTips
        // looks the buttons up.
        b->setTagString(image);
        b->setPosition(at);
        buttonMenu->addChild(b);
        actionPlayer->moveNodes[moveType].push_back(ActionNodeInfo{b, 0, false});
        return b;
    };

    RvScaleButton* play = add("btn_playmode.png", Vec2(W / 2, H / 2 - 170), MoveTypeBottom, [this] { startMainMode(); });
    FocusRing::setFirst(this, play);
    play->setSoundType(4);
    add("btn_trainmode.png", Vec2(left, row(0)), MoveTypeLeft, [this] { startTraining(); });
    add("btn_operation.png", Vec2(left, row(1)), MoveTypeLeft, [] {
        if (GameSettingLayer* board = GameSettingLayer::create()) board->runEnter();
    });
    add("btn_chart.png", Vec2(left, row(2)), MoveTypeLeft, [this] { openChart(); });
    sensitivityButton = add("btn_sensivity.png", Vec2(left, row(3)), MoveTypeLeft, [this] { startSensitivityTest(); });
    RvScaleButton* setting = add("btn_setting.png", Vec2(right, row(0)), MoveTypeRight, [this] {
        // settingMenu is created further down, but the callback reads the member when pressed, so
        // this order works. setShowing only stores the flag; updateUI makes it visible.
        settingMenu->setShowing(!settingMenu->getShowing());
        settingMenu->updateUI();
    });
    add("btn_rate.png", Vec2(right, row(1)), MoveTypeRight, [] { PlatformUtil::getInstance()->evaluate(); });
    add("btn_share.png", Vec2(right, row(2)), MoveTypeRight, [] { ShareText::shareInvitation(); });
    RvScaleButton* info = add("btn_info.png", Vec2(right, row(3)), MoveTypeRight, [] {
        if (DeveloperBoard* board = DeveloperBoard::create()) board->runEnter();
    });
    info->setInitScale(1.2f);

    settingMenu = SettingMenu::create();
    settingMenu->setPosition(setting->getPosition());
    // Behind the buttons: the strip grows out from under the settings button.
    addChild(settingMenu, 0);
    actionPlayer->moveNodes[MoveTypeRight].push_back(ActionNodeInfo{settingMenu, 0, false});
    SettingMenu* menu = settingMenu;
    // The disappear run also folds the strip, so it does not leave the screen opened out.
    actionPlayer->disappearFunctions.push_back(FunctionInfo{[menu] { menu->hide(); }, 0});

    // Has to follow the buttons and the strip, since it fetches both through their getters.
    initTips();

    UserData* user = UserData::getInstance();
    // Remembered for startSensitivityTest, which writes the store only if the test was untried
    // when this screen was built.
    sensitivityTriedAtBuild = user->getValue(SensitivityTestTried) != 0;
    // The blinking frame needs both conditions: with no normal game counted there is none yet,
    // with three games and the test untried it appears, and once the test was started it stays
    // away.
    if (!sensitivityTriedAtBuild && user->getValue(NormalGameCount) > 0)
        createSensiButtonFrame(sensitivityButton->getPosition());
}

void HomeLayer::initTips() {
    // Dark on the light day screen, light on the black night one; opaque, as the
    // pill is drawn in overlapping parts.
    const bool night = GlobalData::getInstance()->getNight();
    tips = HoverTips::create(night ? Color4B(235, 235, 235, 255) : Color4B(40, 40, 40, 255),
                             night ? Color4B(20, 20, 20, 255) : Color4B(255, 255, 255, 255));
    // In front of the buttons, so it sees their presses before the menu takes them.
    addChild(tips, 100);
    LanguageService* lang = LanguageService::getInstance();
    using Side = HoverTips::Side;
    // The image must equal the name given to add in initButtons. The key is the Chinese wording
    // that getText turns into the current language.
    struct Tip {
        const char* image;
        const char* key;
        Side side;
    };
    const Tip buttons[] = {
        {"btn_playmode.png", "开始游戏", Side::Below},    {"btn_trainmode.png", "训练模式", Side::Right},
        {"btn_operation.png", "操作设置", Side::Right},   {"btn_chart.png", "成绩记录", Side::Right},
        {"btn_sensivity.png", "测试灵敏度", Side::Right}, {"btn_setting.png", "设置", Side::Left},
        {"btn_rate.png", "评分", Side::Left},             {"btn_share.png", "分享游戏", Side::Left},
        {"btn_info.png", "制作人员", Side::Left},
    };
    // An image name that matches no button makes getButton return null, and that null would be
    // passed on to the tips.
    for (const Tip& t : buttons) tips->add(getButton(t.image), lang->getText(t.key), t.side);
    // The strip's toggles stand in a row: their names go above them.
    tips->add(settingMenu->getMusicToggle(), lang->getText("音乐"), Side::Above);
    tips->add(settingMenu->getSoundToggle(), lang->getText("音效"), Side::Above);
    tips->add(settingMenu->getShakeToggle(), lang->getText("振动"), Side::Above);
    tips->add(settingMenu->getNightToggle(), lang->getText("夜间模式"), Side::Above);
}

void HomeLayer::initUnsavedNotice() {
    // The store could not be opened (the log says why): a player who plays on
    // should know the results will not be there next time.
    const Size win = Director::getInstance()->getWinSize();
    unsavedNotice = RvLabel::create(LanguageService::getInstance()->getText("进度未保存"), 36, Size::ZERO,
                                    TextHAlignment::CENTER, TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    unsavedNotice->setTextColor(Color4B(255, 140, 0, 255));
    unsavedNotice->setPosition(win.width / 2, 70);
    addChild(unsavedNotice, 2);
    // Entered with the bottom group so the notice moves along with the play button.
    actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{unsavedNotice, 0, false});
}

// Searches the menu in child order and returns the first match. Children of another type fail the
// cast and are skipped; before initButtons has made the menu the answer is null.
RvScaleButton* HomeLayer::getButton(const std::string& image) const {
    if (!buttonMenu) return nullptr;
    for (Node* child : buttonMenu->getChildren()) {
        auto* b = dynamic_cast<RvScaleButton*>(child);
        if (b && b->getTagString() == image) return b;
    }
    return nullptr;
}

// Takes a position in the button menu's coordinates. Without the picture sensitivityMarker stays
// null, which startSensitivityTest allows for.
void HomeLayer::createSensiButtonFrame(const Vec2& position) {
    sensitivityMarker = Sprite::create("btn_redframe.png");
    if (!sensitivityMarker) return;
    // As a child of the button the marker travels with it and needs no moveNodes entry of its own.
    sensitivityButton->addChild(sensitivityMarker, 2);
    // The button's own coordinates: the position relative to its bottom-left corner.
    const Vec2 world = buttonMenu->convertToWorldSpace(position);
    sensitivityMarker->setPosition(sensitivityButton->convertToNodeSpace(world));
    // Starts transparent, so the first fade-in runs from nothing; one blink lasts 0.8 seconds.
    sensitivityMarker->setOpacity(0);
    sensitivityMarker->runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(0.4f), FadeOut::create(0.4f))));
}

void HomeLayer::startMainMode() {
    // The mode is prepared before the switch is asked for, the same order as in
    // startSensitivityTest and in LoadingScene.
    RunSetup::prepare(Main, 0);
    gotoSceneWithAction(SceneType::Game);
}

void HomeLayer::startTraining() {
    GlobalData::getInstance()->setTrainingMode(true);
    sceneRouter()->gotoScene(SceneType::TrainingMode);
}

void HomeLayer::openChart() {
    AchievementChart* chart = AchievementChart::create();
    if (!chart) return;
    GlobalData* g = GlobalData::getInstance();
    // The chart gets its data before runEnter puts it on the running scene.
    chart->setChartData(g->getScores(), g->getReactionTimes());
    // Makes the back key close the chart directly instead of acting as a press on its back button.
    chart->setBackCloses(true);
    chart->runEnter();
    PlatformUtil::getInstance()->eventNew("打开成绩记录表");
}

void HomeLayer::startSensitivityTest() {
    RunSetup::prepare(Sensivity, 0);
    const bool triedBefore = sensitivityTriedAtBuild;
    Sprite* marker = sensitivityMarker;
    // The member is cleared before the sprite is removed, so getSensitivityMarker cannot return a
    // pointer to a freed marker. The local copy serves for the removal below.
    sensitivityMarker = nullptr;
    // The switch drops this scene at the end of the frame; the store and the
    // marker are dealt with first.
    if (!triedBefore) UserData::getInstance()->setValue(SensitivityTestTried, 1);
    if (marker) marker->removeFromParent();
    sceneRouter()->gotoScene(SceneType::Game);
}

// Runs in steps: the registered nodes fly out, a layer in the new colour fades in while the old
// background fades out, and then Home is opened again. The new layer's init sees Home as the
// previous scene and plays the fly-in.
void HomeLayer::changeSceneStyle() {
    actionPlayer->runDisappearAction(
        [this] {
            // The toggle has already stored the new value, so this is the style to come, not the
            // one on screen.
            const bool night = GlobalData::getInstance()->getNight();
            LayerColor* fresh = LayerColor::create(night ? Color4B(0, 0, 0, 255) : Color4B(244, 244, 244, 255));
            fresh->setOpacity(0);
            // Order -100 keeps the new colour behind the title, the buttons and the strip.
            addChild(fresh, -100);
            if (backgroundColorNode) backgroundColorNode->runAction(FadeOut::create(0.1f));
            // The scene switch waits for the end of the fade, so the rebuilt screen starts on a
            // background that already has its colour.
            fresh->runAction(Sequence::create(FadeIn::create(0.1f), CallFunc::create([] {
                                                  sceneRouter()->gotoScene(SceneType::Home);
                                              })));
        },
        0.f);
}

// --- settings strip ---------------------------------------------------------

SettingMenu* SettingMenu::create() {
    return createWith<SettingMenu>(&SettingMenu::init);
}

bool SettingMenu::init() {
    if (!Node::init()) return false;
    showing = false;
    toggleMenu = Menu::create();
    toggleMenu->setPosition(Vec2::ZERO);
    addChild(toggleMenu);
    UserData* user = UserData::getInstance();
    MusicManager* music = MusicManager::getInstance();

    // Makes one toggle of the strip showing its stored state, or returns null if it cannot be
    // made. The callbacks write straight to the music manager or the store, so closing the strip
    // saves nothing further.
    auto toggle = [this](const char* on, const char* off, float x, bool state, const RvCheckBox::CheckCallback& cb) {
        RvCheckBox* box = RvCheckBox::create(on, off, off, cb);
        // The cast gives both returns the same type; a bare nullptr would make the lambda's return
        // type ambiguous.
        if (!box) return static_cast<RvCheckBox*>(nullptr);
        box->setStatus(state);
        box->setPosition(x, 0);
        toggleMenu->addChild(box);
        return box;
    };
    musicToggle = toggle("btn_music_on.png", "btn_music_off.png", -200, music->getMusicOpen(),
                         [](RvCheckBox*, bool s) { MusicManager::getInstance()->changeMusicState(s); });
    soundToggle = toggle("btn_sound_on.png", "btn_sound_off.png", -400, music->getEffectOpen(),
                         [](RvCheckBox*, bool s) { MusicManager::getInstance()->changeEffectState(s); });
    shakeToggle = toggle("btn_shake_on.png", "btn_shake_off.png", -600, user->getValue(VibrationOn) != 0,
                         [](RvCheckBox*, bool s) { UserData::getInstance()->setValue(VibrationOn, s ? 1 : 0); });
    nightToggle = toggle("btn_night_on.png", "btn_night_off.png", -800, user->getValue(Night) != 0,
                         [this](RvCheckBox*, bool s) {
                             // The order matters: the value is stored and the search paths are
                             // reset before the rebuild, which reads the setting and loads
                             // pictures again.
                             UserData::getInstance()->setValue(Night, s ? 1 : 0);
                             sceneRouter()->resetSearchPaths();
                             // The strip holds no pointer to its screen, so it climbs the parents
                             // to the first HomeLayer. Under any other parent only the setting and
                             // the paths change.
                             for (Node* n = getParent(); n; n = n->getParent()) {
                                 if (auto* home = dynamic_cast<HomeLayer*>(n)) {
                                     home->changeSceneStyle();
                                     break;
                                 }
                             }
                         });

    background = Scale9Sprite::create("btn_empty_light.png");
    if (!background) background = Scale9Sprite::create();
    // Anchored at its right edge, so a change of width moves only the left end. With a picture 120
    // wide the closed strip spans -60 to 60, and the open one, 920 wide, spans -860 to 60, leaving
    // 60 beyond the outermost toggle at -800.
    background->setAnchorPoint(Vec2(1, 0.5f));
    const Size own = background->getContentSize();
    background->setPosition(own.width / 2, 0);
    addChild(background, -1);
    closedWidth = own.width;
    openWidth = 800.f + own.width;
    // Comes last because updateUI uses the menu, the background and both widths.
    hide();
    return true;
}

// Applies the showing flag. The toggles vanish as a whole menu, and only the width changes, the
// height being read back from the background.
void SettingMenu::updateUI() {
    toggleMenu->setVisible(showing);
    const Size s = background->getContentSize();
    background->setContentSize(Size(showing ? openWidth : closedWidth, s.height));
}

void SettingMenu::hide() {
    showing = false;
    updateUI();
}

// --- credits ------------------------------------------------------------------

DeveloperBoard* DeveloperBoard::create() {
    return createWith<DeveloperBoard>(&DeveloperBoard::init);
}

bool DeveloperBoard::init() {
    if (!KelDialog::init()) return false;
    // Added before the picture, so the dimming lies beneath it.
    addGrayLayer();
    createBackButton(nullptr);
    setBackCloses(true);
    const Size win = Director::getInstance()->getWinSize();
    // If the picture is missing the board still opens, dimmed, and can be closed by button or key.
    if (Sprite* picture = Sprite::create("developer.png")) {
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture);
    }
    return true;
}
