// The whole game through the keyboard alone: the focus ring goes round the
// buttons of every screen and board, the arrows and Tab reach each of them,
// Enter and Space press them, Escape still goes back, and a click hides the
// ring again.
#include "game/scene/ScreensFixture.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/GlobalData.h"
#include "engine/audio/AudioEngine.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/MenuItem.h"
#include "scene/AchievementChart.h"
#include "scene/AimStyleSelector.h"
#include "scene/AskShareBoard.h"
#include "scene/CrosshairBoard.h"
#include "scene/PadBoard.h"
#include "scene/StepRowsBoard.h"
#include "scene/CrosshairOptions.h"
#include "scene/GameSettingLayer.h"
#include "scene/HomeLayer.h"
#include "scene/OperationSelector.h"
#include "scene/PauseBoard.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameSensitivityNode.h"
#include "scene/games/GameSensivityBar.h"
#include "view/OstSlider.h"
#include "engine/ui/Slider.h"
#include "view/FocusRing.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using screens::ScreensTest;

namespace {

// What a player would call the node, and where it stands.
std::string describe(Node* n) {
    std::string name = "node";
    if (auto* t = dynamic_cast<RvTextButton*>(n); t && t->getCaptionLabel())
        name = "'" + t->getCaptionLabel()->getString() + "'";
    else if (auto* s = dynamic_cast<MenuItemSprite*>(n); s && dynamic_cast<Sprite*>(s->getNormalImage()))
        if (Texture2D* tex = dynamic_cast<Sprite*>(s->getNormalImage())->getTexture()) name = tex->getPath();
    if (dynamic_cast<RecycleScrollLayer*>(n)) name = "carousel";
    const Vec2 at = n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    return name + "@" + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
}

class FocusTest : public ScreensTest {
protected:
    static FocusRing* ring() { return FocusRing::getInstance(); }
    static Node* focused() { return ring()->getFocused(); }
    void key(int sdl, int mods = 0) { harness->key(sdl, mods); }
    static SceneType sceneType() { return SceneManager::getInstance()->getSceneType(); }
    HomeLayer* home() const { return screen<HomeLayer>(); }

    // Tab until `target` has the focus (the first Tab only shows the ring).
    bool tabTo(Node* target) {
        if (!ring()->isShown()) key(SDLK_TAB);
        const size_t n = ring()->focusables().size();
        for (size_t i = 0; i <= n; ++i) {
            if (focused() == target) return true;
            key(SDLK_TAB);
        }
        return focused() == target;
    }
    // The ring's node on the running scene (a DrawNode in front of everything), or null.
    static Node* ringNode() {
        Scene* s = Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        for (Node* child : s->getChildren())
            if (child->getLocalZOrder() > 1000000 && dynamic_cast<DrawNode*>(child)) return child;
        return nullptr;
    }

    // The boards opened from home, through the keyboard.
    GameSettingLayer* openControls() {
        if (!tabTo(home()->getButton("btn_operation.png"))) return nullptr;
        key(SDLK_RETURN);
        return harness->find<GameSettingLayer>();
    }
};

TEST_F(FocusTest, TheFirstKeyShowsTheRingOnTheScreensFirstButtonWithoutMovingIt) {
    EXPECT_FALSE(ring()->isShown());
    EXPECT_EQ(ringNode(), nullptr);
    key(SDLK_LEFT);
    EXPECT_TRUE(ring()->isShown());
    EXPECT_EQ(focused(), home()->getButton("btn_playmode.png"));
    ASSERT_NE(ringNode(), nullptr);
    // The ring stands round the button.
    const Rect r = ring()->getRingRect();
    Node* play = focused();
    const Vec2 c = play->convertToWorldSpace(Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2));
    EXPECT_TRUE(r.containsPoint(c));
    EXPECT_GT(r.size.width, play->getContentSize().width * play->getScaleX());
}

TEST_F(FocusTest, KeysAloneGoFromHomeToATrainingDrillAndStartIt) {
    ASSERT_TRUE(tabTo(home()->getButton("btn_trainmode.png")));
    key(SDLK_RETURN);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::TrainingMode; }, 3.0));
    harness->advance(0.5);
    TrainingModeLayer* training = screen<TrainingModeLayer>();
    ASSERT_NE(training, nullptr);
    // The drill list takes the focus first; its own arrows step it.
    EXPECT_EQ(focused(), training->getCarousel());
    const int centre = training->getCarousel()->getCenterIndex();
    key(SDLK_DOWN);
    harness->advance(0.5);
    EXPECT_EQ(training->getCarousel()->getCenterIndex(), centre + 1);
    EXPECT_EQ(focused(), training->getCarousel());
    const EnemyModeType drill = TrainingModeLayer::offeredDrills()[static_cast<size_t>(centre + 1)];
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), drill);
    // Right leaves the list; on to the play button, Space starts that drill.
    key(SDLK_RIGHT);
    EXPECT_NE(focused(), training->getCarousel());
    ASSERT_TRUE(tabTo(training->getPlayButton()));
    key(SDLK_SPACE);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), drill);
    // In the run the keys are the run's: no ring.
    harness->advance(2);
    key(SDLK_SPACE);
    key(SDLK_LEFT);
    EXPECT_EQ(ringNode(), nullptr);
    EXPECT_EQ(focused(), nullptr);
}

// From each screen and board: Tab goes round every button in reading order,
// Shift+Tab the other way, and the arrows alone reach every one of them.
TEST_F(FocusTest, EveryButtonIsReachedByTabAndByTheArrows) {
    struct Case {
        const char* screen;
        std::function<bool()> open;
        // The chart keeps Left and Right for its pages (checked below): Tab alone there.
        bool arrows;
    };
    const Case cases[] = {
        {"home", [] { return true; }, true},
        {"controls", [this] { return openControls() != nullptr; }, true},
        {"chart",
         [this] {
             if (!tabTo(home()->getButton("btn_chart.png"))) return false;
             key(SDLK_RETURN);
             return harness->find<AchievementChart>() != nullptr;
         },
         false},
        {"training",
         [this] {
             if (!tabTo(home()->getButton("btn_trainmode.png"))) return false;
             key(SDLK_RETURN);
             return waitFor([] { return sceneType() == SceneType::TrainingMode; }, 3.0);
         },
         true},
        {"main result",
         [this] {
             if (!openMainResult(1200, 12, 20, 0.5f, 3, 60)) return false;
             return waitFor([this] { return screen<GameOverLayer>()->getRowsFinished(); }, 30.0);
         },
         true},
        {"share board over the result",
         [this] {
             if (!openMainResult(1200, 12, 20, 0.5f, 3, 60)) return false;
             if (!waitFor([this] { return screen<GameOverLayer>()->getRowsFinished(); }, 30.0)) return false;
             harness->advance(2);
             if (!tabTo(screen<GameOverLayer>()->getShareButton())) return false;
             key(SDLK_RETURN);
             return waitFor([this] { return harness->find<AskShareBoard>() != nullptr; }, 3.0);
         },
         true},
        {"drill result",
         [this] {
             GlobalData::getInstance()->setTrainingMode(true);
             GlobalData::getInstance()->setEnemyModeType(JiChu);
             SceneManager::getInstance()->gotoScene(SceneType::TrainingGameOver);
             harness->frames(1);
             return screen<TrainingGameOverLayer>() != nullptr;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        SceneManager::getInstance()->gotoScene(SceneType::Home);
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Home; }, 3.0));
        harness->advance(0.5);
        ring()->hide();
        ASSERT_TRUE(c.open());
        // Screens and boards done moving in.
        harness->advance(3);
        const std::vector<Node*> all = ring()->focusables();
        std::string names;
        for (Node* n : all) names += " " + describe(n);
        SCOPED_TRACE(names);
        ASSERT_GE(all.size(), 2u);
        ASSERT_TRUE(tabTo(all.front()));
        std::vector<Node*> round;
        for (size_t i = 0; i < all.size(); ++i) {
            round.push_back(focused());
            key(SDLK_TAB);
        }
        EXPECT_EQ(round, all);
        EXPECT_EQ(focused(), all.front());
        key(SDLK_TAB, KMOD_LSHIFT);
        EXPECT_EQ(focused(), all.back());

        if (!c.arrows) continue;
        // Every arrow from every button reached so far.
        std::set<Node*> reached = {all.front()};
        std::vector<Node*> todo = {all.front()};
        while (!todo.empty()) {
            Node* from = todo.back();
            todo.pop_back();
            for (int arrow : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
                ASSERT_TRUE(tabTo(from));
                key(arrow);
                Node* to = focused();
                ASSERT_NE(to, nullptr);
                if (reached.insert(to).second) todo.push_back(to);
            }
        }
        for (Node* n : all) EXPECT_TRUE(reached.count(n)) << "not reached by the arrows: " << describe(n);
    }
}

// Each board opened, a setting changed and the board left with the keys alone.
TEST_F(FocusTest, SettingsBoardsChangeTheirSettingsByKeysAndEscapeGoesBack) {
    struct Case {
        const char* what;
        std::function<void(GameSettingLayer*)> change;
        std::function<int()> setting;
        int way;  // +1 up, -1 down, 0 any change
    };
    UserData* u = UserData::getInstance();
    const Case cases[] = {
        {"mouse-look switch",
         [this](GameSettingLayer* s) {
             ASSERT_TRUE(tabTo(s->getOperationSelector()->getMouseLookButton()));
             key(SDLK_RETURN);
         },
         [u] { return u->getValue(MouseLook); }, 0},
        {"dpi stepper: Right steps up",
         [this](GameSettingLayer* s) {
             // The row's buttons stand right of the switch.
             ASSERT_TRUE(tabTo(s->getOperationSelector()->getMouseLookButton()));
             key(SDLK_RIGHT);
             ASSERT_NE(focused(), s->getOperationSelector()->getMouseLookButton());
             key(SDLK_RIGHT);
         },
         [u] { return u->getValue(MouseDpi); }, 1},
        {"dpi stepper: Left steps down",
         [this](GameSettingLayer* s) {
             ASSERT_TRUE(tabTo(s->getOperationSelector()->getMouseLookButton()));
             key(SDLK_RIGHT);
             key(SDLK_LEFT);
         },
         [u] { return u->getValue(MouseDpi); }, -1},
        {"cm stepper: two up, Enter steps nothing, one down",
         [this](GameSettingLayer* s) {
             ASSERT_TRUE(tabTo(s->getOperationSelector()->getMouseLookButton()));
             key(SDLK_TAB);
             key(SDLK_TAB);
             key(SDLK_RIGHT);
             key(SDLK_RIGHT);
             key(SDLK_RETURN);
             key(SDLK_LEFT);
         },
         [u] { return u->getValue(MouseCmTenthsPerWidth); }, 1},
        {"aim style",
         [this](GameSettingLayer* s) {
             ASSERT_TRUE(tabTo(s->getAimStyleSelector()->getSwitchButton()));
             key(SDLK_SPACE);
         },
         [u] { return u->getValue(AimStyle); }, 0},
        {"crosshair board",
         [this](GameSettingLayer* s) {
             ASSERT_TRUE(tabTo(s->getAimStyleSelector()->getOptionsButton()));
             key(SDLK_RETURN);
             CrosshairBoard* b = harness->find<CrosshairBoard>();
             ASSERT_NE(b, nullptr);
             // The board's rows: the ring shows the row it steps.
             key(SDLK_DOWN);
             EXPECT_EQ(b->getSelectedRow(), 1);
             key(SDLK_RIGHT);
             EXPECT_TRUE(ring()->getRingRect().containsPoint(b->getValueLabel(1)->convertToWorldSpace(Vec2::ZERO)));
             key(SDLK_ESCAPE);
             EXPECT_EQ(harness->find<CrosshairBoard>(), nullptr);
         },
         [] { return CrosshairOptions::load().size; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettingLayer* settings = openControls();
        ASSERT_NE(settings, nullptr);
        harness->advance(0.5);
        // Only the board's own buttons take the focus while it is open.
        for (Node* n : ring()->focusables()) {
            Node* up = n;
            while (up && up != settings) up = up->getParent();
            EXPECT_EQ(up, settings) << describe(n);
        }
        const int before = c.setting();
        c.change(settings);
        const int after = c.setting();
        if (c.way > 0) {
            EXPECT_GT(after, before);
        } else if (c.way < 0) {
            EXPECT_LT(after, before);
        } else {
            EXPECT_NE(after, before);
        }
        // Escape closes the board; home is back with its own buttons.
        key(SDLK_ESCAPE);
        harness->advance(0.5);
        EXPECT_EQ(harness->find<GameSettingLayer>(), nullptr);
        EXPECT_EQ(sceneType(), SceneType::Home);
        EXPECT_EQ(focused(), home()->getButton("btn_playmode.png"));
    }
}

TEST_F(FocusTest, AClickHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    ASSERT_TRUE(tabTo(home()->getButton("btn_chart.png")));
    ASSERT_NE(ringNode(), nullptr);
    const Size win = Director::getInstance()->getWinSize();
    harness->tap(Vec2(win.width / 2, win.height / 2 + 30));  // on no button
    EXPECT_FALSE(ring()->isShown());
    EXPECT_EQ(ringNode(), nullptr);
    harness->frames(2);
    EXPECT_EQ(ringNode(), nullptr);
    // Enter while the ring is hidden only shows it: nothing opens.
    key(SDLK_RETURN);
    EXPECT_TRUE(ring()->isShown());
    EXPECT_EQ(focused(), home()->getButton("btn_chart.png"));
    EXPECT_EQ(harness->find<AchievementChart>(), nullptr);
    key(SDLK_RETURN);
    EXPECT_NE(harness->find<AchievementChart>(), nullptr);
}

// Enter is a click: the button's callback with its click sound.
TEST_F(FocusTest, EnterPressesTheButtonWithTheSoundAClickMakes) {
    auto effects = [] {
        std::vector<std::string> files;
        for (const AudioRecord& r : AudioEngine::getInstance()->getLog())
            if (r.kind == AudioKind::Effect && r.event == AudioEvent::Started) files.push_back(r.file);
        return files;
    };
    Node* chartButton = home()->getButton("btn_chart.png");
    const size_t before = effects().size();
    tapNode(chartButton);
    ASSERT_NE(harness->find<AchievementChart>(), nullptr);
    const std::vector<std::string> clicked = effects();
    ASSERT_EQ(clicked.size(), before + 1);
    key(SDLK_ESCAPE);
    ASSERT_EQ(harness->find<AchievementChart>(), nullptr);
    ASSERT_TRUE(tabTo(chartButton));
    const size_t keyed = effects().size();
    key(SDLK_RETURN);
    EXPECT_NE(harness->find<AchievementChart>(), nullptr);
    const std::vector<std::string> pressed = effects();
    ASSERT_EQ(pressed.size(), keyed + 1);
    EXPECT_EQ(pressed.back(), clicked.back());
}

// The chart's Left and Right stay its page keys with the ring shown; Up,
// Down and Tab move the ring, Enter presses the focused page button.
TEST_F(FocusTest, TheChartKeepsItsPageKeysBesideTheRing) {
    ASSERT_TRUE(tabTo(home()->getButton("btn_chart.png")));
    key(SDLK_RETURN);
    AchievementChart* chart = harness->find<AchievementChart>();
    ASSERT_NE(chart, nullptr);
    harness->advance(1);
    Node* first = focused();
    ASSERT_NE(first, nullptr);
    key(SDLK_RIGHT);
    EXPECT_EQ(chart->getPage(), 1);
    EXPECT_EQ(focused(), first);
    key(SDLK_LEFT);
    EXPECT_EQ(chart->getPage(), 0);
    ASSERT_TRUE(tabTo(chart->getNextButton()));
    key(SDLK_RETURN);
    EXPECT_EQ(chart->getPage(), 1);
    key(SDLK_UP);
    EXPECT_NE(focused(), chart->getNextButton());
    key(SDLK_ESCAPE);
    EXPECT_EQ(harness->find<AchievementChart>(), nullptr);
}

// The sensitivity test is a run with a bar: the bar with its buttons is one
// stop stepped by Left and Right, and Space stays the run's fire key.
TEST_F(FocusTest, TheSensitivityTestsBarStepsWithLeftAndRight) {
    ASSERT_TRUE(tabTo(home()->getButton("btn_sensivity.png")));
    key(SDLK_RETURN);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
    harness->advance(1);
    GameLayerBase* run = GameLayerBase::findRunning(harness->scene());
    ASSERT_NE(run, nullptr);
    auto* node = AppHarness::firstChildOf<GameSensitivityNode>(run);
    ASSERT_NE(node, nullptr);
    GameSensivityBar* bar = node->getSensivityBar();
    Node* stop = bar->getSlider()->getSlider();
    // The bar's buttons are inside its stop, not stops of their own.
    const std::vector<Node*> all = ring()->focusables();
    EXPECT_EQ(std::count(all.begin(), all.end(), static_cast<Node*>(bar->getMinusButton())), 0);
    ASSERT_TRUE(tabTo(stop));
    const Rect r = ring()->getRingRect();
    for (Node* b : {static_cast<Node*>(bar->getMinusButton()), static_cast<Node*>(bar->getPlusButton())})
        EXPECT_TRUE(r.containsPoint(b->getParent()->convertToWorldSpace(b->getPosition())));
    const float before = UserData::getInstance()->getFloatValue(Sensitivity);
    key(SDLK_RIGHT);
    EXPECT_NEAR(UserData::getInstance()->getFloatValue(Sensitivity), before + GameSensivityBar::kStep, 1e-4);
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    EXPECT_NEAR(UserData::getInstance()->getFloatValue(Sensitivity), before - GameSensivityBar::kStep, 1e-4);
    EXPECT_EQ(focused(), stop);
    // Space on the back button fires, as in any run: the test goes on.
    ASSERT_TRUE(tabTo(run->getBackButton()));
    key(SDLK_SPACE);
    harness->advance(0.5);
    EXPECT_EQ(sceneType(), SceneType::Game);
    key(SDLK_RETURN);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Home; }, 3.0));
}

// Boards of stepped rows keep their keys: Up/Down and Shift+Tab pick the row,
// Left/Right step it, and the ring stands round the row picked.
TEST_F(FocusTest, RowBoardsPickTheirRowsAndTheRingShowsTheRow) {
    struct Case {
        const char* board;
        std::function<StepRowsBoard*()> make;
    };
    const Case cases[] = {
        {"crosshair", [] { return static_cast<StepRowsBoard*>(CrosshairBoard::create()); }},
        {"pad", [] { return static_cast<StepRowsBoard*>(PadBoard::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        StepRowsBoard* b = c.make();
        ASSERT_NE(b, nullptr);
        b->runEnter();
        harness->advance(1);
        key(SDLK_DOWN);
        key(SDLK_DOWN);
        EXPECT_EQ(b->getSelectedRow(), 2);
        EXPECT_TRUE(ring()->isShown());
        EXPECT_TRUE(ring()->getRingRect().containsPoint(b->getValueLabel(2)->convertToWorldSpace(Vec2::ZERO)));
        key(SDLK_TAB, KMOD_LSHIFT);
        EXPECT_EQ(b->getSelectedRow(), 1);
        EXPECT_TRUE(ring()->getRingRect().containsPoint(b->getValueLabel(1)->convertToWorldSpace(Vec2::ZERO)));
        const std::string before = b->getValueLabel(1)->getString();
        key(SDLK_RIGHT);
        EXPECT_NE(b->getValueLabel(1)->getString(), before);
        key(SDLK_LEFT);
        EXPECT_EQ(b->getValueLabel(1)->getString(), before);
        key(SDLK_ESCAPE);
        harness->advance(1);
        EXPECT_EQ(KelDialog::topOn(Director::getInstance()->getRunningScene()), nullptr);
    }
}

TEST_F(FocusTest, ThePauseBoardsMarkCarriesTheRingAndTheRunBelowKeepsItsKeys) {
    GlobalData::getInstance()->setTrainingMode(false);
    GlobalData::getInstance()->setEnemyModeType(JiChu);
    SceneManager::getInstance()->gotoScene(SceneType::Game);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
    harness->advance(2);
    key(SDLK_TAB);
    EXPECT_EQ(ringNode(), nullptr);
    key(SDLK_ESCAPE);
    PauseBoard* board = harness->find<PauseBoard>();
    ASSERT_NE(board, nullptr);
    key(SDLK_DOWN);
    ASSERT_EQ(board->getMarked(), PauseBoard::Restart);
    ASSERT_NE(ringNode(), nullptr);
    RvTextButton* restart = board->getButton(PauseBoard::Restart);
    EXPECT_EQ(focused(), restart);
    EXPECT_TRUE(ring()->getRingRect().containsPoint(
        restart->convertToWorldSpace(Vec2(restart->getContentSize().width / 2, restart->getContentSize().height / 2))));
    key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(board->getMarked(), PauseBoard::Resume);
    key(SDLK_RETURN);
    EXPECT_EQ(harness->find<PauseBoard>(), nullptr);
    EXPECT_EQ(ringNode(), nullptr);
}

}  // namespace
