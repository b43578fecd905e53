/*
 * Lays out a grid of text buttons, each bound to a fixed mode and rank, and sends every press
 * through startRun, which sets the session and then changes the scene. The drill buttons are also
 * stored by mode and rank so that getDrillButton can find them. The layer can stand as the home
 * screen or as the training selection, and only the back key tells the two apart, by asking
 * SceneManager for the scene type.
 */
#include "scene/PlainHomeLayer.h"

#include <algorithm>
#include <string>

#include "RunSetup.h"
#include "SceneManager.h"
#include "core/Director.h"
#include "data/GlobalData.h"
#include "platform/PlatformUtil.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
// Read while the labels are built; a later change of the night flag does not recolour them.
Color4B textColor() {
    return GlobalData::getInstance()->getNight() ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255);
}
}  // namespace

PlainHomeLayer* PlainHomeLayer::create() {
    return createAutoreleased<PlainHomeLayer>([](PlainHomeLayer* l) { return l->init(); });
}

bool PlainHomeLayer::init() {
    if (!SceneBaseLayer::init()) return false;
    addGlobalBackground();
    const Size win = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    const float top = win.height - 90.f;
    // The main mode starts at rank 1 and the sensitivity test at rank 3. startRun is static, so
    // the callbacks need no pointer to this layer.
    mainButton = RvTextButton::create(RunSetup::modeTitle(Main), [](Ref*) { startRun(Main, 1); }, 44, Size(460, 96));
    sensitivityButton =
        RvTextButton::create(RunSetup::modeTitle(Sensivity), [](Ref*) { startRun(Sensivity, 3); }, 44, Size(460, 96));
    if (mainButton) {
        mainButton->setPosition(win.width * 0.5f - 260.f, top);
        menu->addChild(mainButton);
    }
    if (sensitivityButton) {
        sensitivityButton->setPosition(win.width * 0.5f + 260.f, top);
        menu->addChild(sensitivityButton);
    }

    // Eleven drills below, one row each: the name, then ranks 1 to 6.
    const float rowsTop = top - 110.f;
    // Must equal the number of modes the loop below does not skip, or the rows would run past the
    // space reckoned for them.
    const int rows = 11;
    // Rows shrink to fit, with 30 kept free at the bottom. At a window height of 1080, rowsTop is
    // 880 and a row gets (880 - 30) / 11 = 77.3 instead of 90.
    const float rowHeight = std::min(90.f, (rowsTop - 30.f) / rows);
    const float buttonWidth = 120.f, gap = 20.f, nameWidth = 440.f;
    // 440 + 720 + 100 = 1260, so a window 1920 wide leaves 330 on either side.
    const float rowWidth = nameWidth + 6 * buttonWidth + 5 * gap;
    const float left = (win.width - rowWidth) * 0.5f;
    int row = 0;
    for (int m = 0; m <= static_cast<int>(SpeedBall); ++m) {
        const EnemyModeType mode = static_cast<EnemyModeType>(m);
        // This mode has its button at the top. `row` is counted apart from `m`, so skipping it
        // leaves no gap in the list.
        if (mode == Sensivity) continue;
        const float y = rowsTop - rowHeight * (row + 0.5f);
        ++row;
        const std::string name = RunSetup::modeTitle(mode);
        if (RvLabel* label = RvLabel::create(name, 40, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                             RvLabel::getLanguageFontName())) {
            label->setTextColor(textColor());
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(left, y);
            addChild(label, 1);
        }
        for (int r = 1; r <= 6; ++r) {
            RvTextButton* b = RvTextButton::create(std::to_string(r), [mode, r](Ref*) { startRun(mode, r); }, 36,
                                                   Size(buttonWidth, rowHeight * 0.8f));
            if (!b) continue;
            // Half a width is added because the position is the button's centre: rank 1 sits at
            // left + 500, rank 2 at left + 640.
            b->setPosition(left + nameWidth + (r - 1) * (buttonWidth + gap) + buttonWidth * 0.5f, y);
            menu->addChild(b);
            // Indexed by the mode's value, not by its row.
            drillButtons[m][r - 1] = b;
        }
    }
    return true;
}

void PlainHomeLayer::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(0);
}

// Also null for the skipped mode and for a button that could not be made.
RvTextButton* PlainHomeLayer::getDrillButton(EnemyModeType mode, int rank) const {
    const int m = static_cast<int>(mode);
    if (m < 0 || m >= 12 || rank < 1 || rank > 6) return nullptr;
    return drillButtons[m][rank - 1];
}

// The session is prepared first, so that it is set when the game screen is asked for.
void PlainHomeLayer::startRun(EnemyModeType mode, int rank) {
    RunSetup::prepare(mode, rank);
    SceneManager::getInstance()->gotoScene(Game);
}

void PlainHomeLayer::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::KEY_BACK) return;
    // Standing in for the training selection, the list goes back home; as home it quits.
    if (SceneManager::getInstance()->getSceneType() == TrainingMode)
        SceneManager::getInstance()->gotoScene(Home);
    else
        PlatformUtil::getInstance()->quitGame();
}
