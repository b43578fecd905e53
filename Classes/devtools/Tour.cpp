/*
 * Walks the game through a fixed list of steps, sending synthetic touches and keys and saving
 * numbered screenshots on the way. build() fills the list up front with named functions, and
 * tick() calls the current one each time the scheduler runs it until it returns true, then moves
 * on. Steps share the time spent in the current step and the scenes seen or marked, which is how a
 * wait tells a new screen from the old one. A step that takes too long, or finds nothing to tap,
 * ends the tour through finish(), which also ends the director.
 */
#include "devtools/Tour.h"

#include <cstdio>

#include "devtools/RunSetup.h"
#include "scene/SceneRouter.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "data/EnemyModeDataManager.h"
#include "scene/AskShareBoard.h"
#include "engine/render/Screenshots.h"
#include "scene/AchievementChart.h"
#include "scene/AimStyleSelector.h"
#include "scene/CrosshairBoard.h"
#include "view/RvTextButton.h"
#include "scene/GameOverLayer.h"
#include "scene/GameSettingLayer.h"
#include "scene/HomeLayer.h"
#include "scene/PadBoard.h"
#include "scene/OperationSelector.h"
#include "scene/PauseBoard.h"
#include "scene/SensitivityFinderBoard.h"
#include "scene/SensitivityFinderRun.h"
#include "scene/games/GameLayerBase.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameData.h"
#include "view/FocusRing.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvTextButton.h"
#include "view/RvCheckBox.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {

// The topmost child of the running scene of type T (boards open over screens).
template <class T>
T* top() {
    // Looks at direct children only, from the last to the first, and gives null without a running
    // scene or a match. Callers test for null, since a screen or board may not be there yet.
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    const auto& children = s->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
}

bool inputOpen() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }

}  // namespace

Tour* Tour::getInstance() {
    static Tour tour;
    return &tour;
}

// The counters are reset before the first tick, so a second start begins with a clean list. No
// step aims or shoots, so the runs in the tour depend on autoPlay being set here.
void Tour::start(const std::string& screenshotDir) {
    dir = screenshotDir;
    saved.clear();
    failure.clear();
    index = 0;
    stepTime = 0;
    running = true;
    GameData::getInstance()->autoPlay = true;
    build();
    // The key and target must be the same pair that finish() passes to unschedule().
    Director::getInstance()->getScheduler()->schedule([this](float dt) { tick(dt); }, this, 0.f, false, "tour");
    log("Tour: %zu steps", steps.size());
}

// An empty reason means success. The index is logged as it stands, so when a step calls this
// itself the number is that step's own, counted from 0.
void Tour::finish(const std::string& why) {
    running = false;
    failure = why;
    Director::getInstance()->getScheduler()->unschedule("tour", this);
    if (why.empty())
        log("Tour: done, %zu screenshots", saved.size());
    else
        log("Tour: stopped at step %zu: %s", index, why.c_str());
    Director::getInstance()->end();
}

// Runs at most one step per call. Time is added before the step is tried, and the timeout is
// tested only when the step isn't done, so a step that succeeds late still counts.
void Tour::tick(float dt) {
    if (!running) return;
    if (index >= steps.size()) {
        finish("");
        return;
    }
    stepTime += dt;
    // A step that called finish() may still return true. The index then moves on, but `running` is
    // already false and the next call returns at once.
    if (steps[index].second()) {
        ++index;
        stepTime = 0;
        // seenSince is measured on the step's own clock, which has just restarted, so the scene
        // has to be seen afresh by the next wait.
        seenScene = nullptr;
    } else if (stepTime > kStepTimeout) {
        finish("timed out waiting for " + steps[index].first);
    }
}

void Tour::shot(const std::string& name) {
    // Without a folder the tour still runs all its steps and just saves no pictures.
    if (dir.empty()) return;
    char file[32];
    // The number comes from the pictures saved so far, so the first is tour_01_home.png. A failed
    // save uses up no number, and the next picture takes it.
    std::snprintf(file, sizeof file, "tour_%02zu_", saved.size() + 1);
    std::string path = dir + (dir.back() == '/' ? "" : "/") + file + name + ".png";
    if (saveScreenshot(path)) {
        saved.push_back(path);
        log("Tour: saved %s", path.c_str());
    }
}

// Sends the press and the release in one call with the same touch, so a listener that took the
// press gets its release before the next step runs.
void Tour::tapAt(const Vec2& point) {
    RefPtr<Touch> touch(createAutoreleased<Touch>());
    touch->setTouchInfo(0, point);
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    for (auto code : {EventTouch::EventCode::BEGAN, EventTouch::EventCode::ENDED}) {
        EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({touch.get()});
        ed->dispatchEvent(&ev);
    }
}

bool Tour::tapNode(Node* node) {
    if (!node || !node->getParent()) return false;
    // A node's position is given in its parent's space, so the parent does the conversion. This is
    // also why a node without a parent can't be tapped.
    tapAt(node->getParent()->convertToWorldSpace(node->getPosition()));
    return true;
}

// Sends ten events in one call: a press at `from`, eight moves and a release. The fourth move is
// halfway and the eighth lands exactly on `to`, where the release leaves the touch.
void Tour::swipe(const Vec2& from, const Vec2& to) {
    RefPtr<Touch> touch(createAutoreleased<Touch>());
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    const int steps = 8;
    for (int i = 0; i <= steps + 1; ++i) {
        EventTouch ev;
        if (i == 0) {
            touch->setTouchInfo(0, from);
            ev.setEventCode(EventTouch::EventCode::BEGAN);
        } else if (i <= steps) {
            // The cast comes before the division, as 3 / 8 in whole numbers would be 0 and the
            // touch would stay at `from` until the last move.
            touch->setTouchInfo(0, from + (to - from) * (static_cast<float>(i) / steps));
            ev.setEventCode(EventTouch::EventCode::MOVED);
        } else {
            ev.setEventCode(EventTouch::EventCode::ENDED);
        }
        ev.setTouches({touch.get()});
        ed->dispatchEvent(&ev);
    }
}

void Tour::backKey() {
    // The second argument is the key's down state, so this sends a release with no press before
    // it.
    EventKeyboard ev(KeyCode::KEY_BACK, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

// Nothing is tapped or looked up while the list is built; that happens when a step's turn comes.
// The lambdas therefore capture locals by value, because build() has long returned by then, and
// find their nodes anew on each call.
void Tour::build() {
    steps.clear();
    // Waits until `type` has been on stage `settle` seconds with input open.
    auto screen = [this](SceneType type, float settle) {
        return [this, type, settle] {
            Scene* running = Director::getInstance()->getRunningScene();
            if (sceneRouter()->getSceneType() != type || !running) return false;
            // Lets a step wait for a new scene of the same type. Without it the old Home would
            // pass straight away after a style switch.
            if (running == markedScene) return false;
            if (running != seenScene) {
                seenScene = running;
                seenSince = stepTime;
            }
            // Settling counts from when the scene was first seen, not from the start of the step.
            // With a settle of 1.5, a scene first seen at 0.7 passes from 2.2 on. Time spent
            // getting there still counts towards the step's timeout.
            if (stepTime - seenSince < settle || !inputOpen()) return false;
            // A mark serves one wait only: the first screen wait to pass clears it, whatever type
            // it waited for.
            markedScene = nullptr;
            return true;
        };
    };
    // The scene on stage now; the next screen wait skips it.
    auto mark = [this] {
        return [this] {
            markedScene = Director::getInstance()->getRunningScene();
            return true;
        };
    };
    // stepTime restarts with each step, so the pause runs from the moment the step before it
    // finished.
    auto pause = [this](float seconds) { return [this, seconds] { return stepTime >= seconds; }; };
    // Wraps an action that is done in one call, so the tour moves on at the next tick whatever the
    // action did. Where the effect takes time, a pause or a screen wait has to follow.
    auto act = [](std::function<void()> fn) {
        return [fn] {
            fn();
            return true;
        };
    };
    auto add = [this](const std::string& what, Step s) { steps.emplace_back(what, std::move(s)); };
    // Taps what `find` gives; a button that is not there stops the tour
    // rather than letting later steps time out far from the cause.
    auto tap = [this](std::function<Node*()> find) {
        return [this, find] {
            // The index hasn't moved yet, so the message names the step that failed.
            if (!tapNode(find())) finish("nothing to tap for " + steps[index].first);
            return true;
        };
    };
    auto homeButton = [tap](const char* image) {
        return tap([image]() -> Node* {
            HomeLayer* home = top<HomeLayer>();
            return home ? home->getButton(image) : nullptr;
        });
    };
    // Each link may be missing, and a null at any point reaches tap(), which stops the tour. true
    // picks the night toggle, false the sound toggle.
    auto toggle = [tap](bool night) {
        return tap([night]() -> Node* {
            HomeLayer* home = top<HomeLayer>();
            SettingMenu* menu = home ? home->getSettingMenu() : nullptr;
            if (!menu) return nullptr;
            return night ? menu->getNightToggle() : menu->getSoundToggle();
        });
    };
    // Finds the topmost dialog when the step runs, so the one step can be added again for every
    // board that closes this way.
    auto closeBoard = tap([]() -> Node* {
        KelDialog* board = KelDialog::topOn(Director::getInstance()->getRunningScene());
        return board ? board->getBackButton() : nullptr;
    });

    add("home", screen(Home, 1.5f));
    add("home shot", act([this] { shot("home"); }));
    add("settings strip", homeButton("btn_setting.png"));
    add("settings wait", pause(0.5f));
    add("settings shot", act([this] { shot("home_settings_open"); }));
    // The sound is toggled twice, which leaves the setting as it was.
    add("sound off", toggle(false));
    add("sound wait", pause(0.3f));
    add("sound on", toggle(false));
    // The style switch leads from Home to Home, so the scene on stage is marked first for the wait
    // to tell the two apart.
    add("style mark", mark());
    add("style switch", toggle(true));
    add("home other style", screen(Home, 2.5f));
    add("home other style shot", act([this] { shot("home_other_style"); }));
    // The wait above passed on a different Home scene, so the strip opened on the earlier one has
    // to be opened here again.
    add("strip again", homeButton("btn_setting.png"));
    add("style back mark", mark());
    // The second switch restores the style that was set before the tour.
    add("style back", toggle(true));
    add("home style back", screen(Home, 2.5f));

    add("chart", homeButton("btn_chart.png"));
    add("chart wait", pause(1.f));
    add("chart shot", act([this] { shot("chart"); }));
    // The dialog on top is cast to the chart, so if another board is open the tap finds nothing
    // and the tour stops here.
    add("chart next page", tap([]() -> Node* {
            auto* board = dynamic_cast<AchievementChart*>(KelDialog::topOn(Director::getInstance()->getRunningScene()));
            return board ? board->getNextButton() : nullptr;
        }));
    add("chart page wait", pause(0.5f));
    add("chart page shot", act([this] { shot("chart_mode_page"); }));
    add("chart close", closeBoard);
    add("chart closed", pause(0.5f));
    add("controls", homeButton("btn_operation.png"));
    add("controls wait", pause(1.f));
    add("controls shot", act([this] { shot("control_settings"); }));
    add("crosshair options", tap([]() -> Node* {
        GameSettingLayer* settings = top<GameSettingLayer>();
        AimStyleSelector* aim = settings ? settings->getAimStyleSelector() : nullptr;
        return aim ? aim->getOptionsButton() : nullptr;
    }));
    add("crosshair options wait", pause(1.f));
    add("crosshair options shot", act([this] { shot("crosshair_options"); }));
    add("crosshair options close", tap([]() -> Node* {
        CrosshairBoard* board = top<CrosshairBoard>();
        return board ? board->getOkButton() : nullptr;
    }));
    add("crosshair options closed", pause(0.5f));
    add("controls close", closeBoard);
    add("controls closed", pause(0.5f));
    // The controller and gyro settings: their button on the control board shows
    // only while a pad or a gyroscope is there, so the board is opened as it opens it.
    add("pad settings", act([] {
        // A board that couldn't be made isn't reported here; the shot step below finds it missing
        // and stops the tour.
        if (PadBoard* board = PadBoard::create()) board->runEnter();
    }));
    add("pad settings wait", pause(1.f));
    add("pad settings shot", act([this] {
        if (top<PadBoard>())
            shot("pad_settings");
        else
            finish("no controller settings board");
    }));
    add("pad settings close", tap([]() -> Node* {
        PadBoard* board = top<PadBoard>();
        return board ? board->getOkButton() : nullptr;
    }));
    add("pad settings closed", pause(0.5f));
    add("credits", homeButton("btn_info.png"));
    add("credits wait", pause(1.f));
    add("credits shot", act([this] { shot("credits"); }));
    add("credits close", closeBoard);
    add("credits closed", pause(0.5f));

    add("training", homeButton("btn_trainmode.png"));
    add("training screen", screen(TrainingMode, 1.5f));
    const std::vector<EnemyModeType>& drills = TrainingModeLayer::offeredDrills();
    // The first drill is pictured without a swipe, so a list of four drills takes three swipes and
    // four pictures.
    for (size_t i = 0; i < drills.size(); ++i) {
        if (i > 0) {
            add("swipe", act([this] {
                    const Size win = Director::getInstance()->getWinSize();
                    swipe(Vec2(win.width / 4, win.height / 2 - 100), Vec2(win.width / 4, win.height / 2 + 100));
                }));
            add("swipe wait", pause(0.8f));
        }
        // The index comes before the mode's name, so the files sort in the order of the list.
        const std::string name = "training_selection_" + std::to_string(i) + "_" + RunSetup::modeName(drills[i]);
        add(name, act([this, name] { shot(name); }));
    }
    // As many swipes back as there were forward, in the opposite direction, so that the play
    // button is tapped with the list where it started.
    for (size_t i = 1; i < drills.size(); ++i) {
        add("swipe back", act([this] {
                const Size win = Director::getInstance()->getWinSize();
                swipe(Vec2(win.width / 4, win.height / 2 + 100), Vec2(win.width / 4, win.height / 2 - 100));
            }));
        add("swipe back wait", pause(0.8f));
    }
    add("drill play", tap([]() -> Node* {
            TrainingModeLayer* t = top<TrainingModeLayer>();
            return t ? t->getPlayButton() : nullptr;
        }));
    // The long settle gives the ready countdown time to pass and lets the run get under way before
    // the picture.
    add("drill run", screen(Game, 8.f));
    add("drill run shot", act([this] { shot("training_run"); }));
    // The Pause key: the back key leaves a run on a phone and in its browser.
    add("pause board", act([] {
            EventKeyboard ev(KeyCode::KEY_PAUSE, false);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
        }));
    add("pause board wait", pause(0.5f));
    // Checks that the board is there before saving, so a picture of the bare run can't be filed
    // under the board's name.
    add("pause board shot", act([this] {
            if (top<PauseBoard>())
                shot("pause_board");
            else
                finish("no pause board over the run");
        }));
    // Closes the pause board. The run has to go on for the result screen awaited next to appear.
    add("pause board resume", act([this] { backKey(); }));
    // The rest of the run and the settling both have to fit within the timeout of this one step.
    add("drill result", screen(TrainingGameOver, 3.f));
    add("drill result shot", act([this] { shot("training_result"); }));
    add("drill result mark", mark());
    add("drill result back", tap([]() -> Node* {
            TrainingGameOverLayer* r = top<TrainingGameOverLayer>();
            return r ? r->getBackButton() : nullptr;
        }));
    add("selection again", screen(TrainingMode, 1.f));
    add("selection mark", mark());
    // The sensitivity finder: its entry under the drills, a block in play, its result board.
    add("finder entry shot", act([this] { shot("training_finder_entry"); }));
    add("finder open", tap([]() -> Node* {
            TrainingModeLayer* t = top<TrainingModeLayer>();
            return t ? t->getFinderButton() : nullptr;
        }));
    add("finder run", screen(Game, 16.f));
    add("finder block shot", act([this] { shot("finder_block"); }));
    auto finderRun = []() -> SensitivityFinderRun* {
        GameLayerBase* layer = GameLayerBase::findRunning(Director::getInstance()->getRunningScene());
        return layer ? layer->getFinderRun() : nullptr;
    };
    // Two waits: the whole finder is longer than one step may take.
    add("finder blocks", [finderRun] {
        SensitivityFinderRun* f = finderRun();
        return f && f->getBlock() >= 5;
    });
    add("finder board", [] { return top<SensitivityFinderBoard>() != nullptr; });
    add("finder board settle", pause(1.f));
    add("finder board shot", act([this] { shot("finder_board"); }));
    add("finder keep", tap([]() -> Node* {
            SensitivityFinderBoard* b = top<SensitivityFinderBoard>();
            return b ? b->getKeepButton() : nullptr;
        }));
    add("selection after finder", screen(TrainingMode, 1.f));
    add("selection after finder mark", mark());
    add("selection back key", act([this] { backKey(); }));

    add("home for main", screen(Home, 1.f));
    add("main play", homeButton("btn_playmode.png"));
    add("main run", screen(Game, 12.f));
    add("main run shot", act([this] { shot("main_run"); }));
    // Waits for the layer itself rather than the scene type, because the picture needs its rows
    // finished. Until the layer exists the null test makes this false.
    add("main result", [this] {
        GameOverLayer* r = top<GameOverLayer>();
        return r && r->getRowsFinished() && stepTime > 0.5f;
    });
    add("main result settle", pause(2.5f));
    // A new best can open the share board by itself (Chinese players).
    add("share prompt", [this] {
        if (AskShareBoard* b = top<AskShareBoard>()) {
            shot("share_board_new_record");
            tapNode(b->getBackButton());
        }
        return true;
    });
    add("share prompt closed", pause(0.5f));
    add("main result shot", act([this] { shot("result"); }));
    add("share board", tap([]() -> Node* {
            GameOverLayer* r = top<GameOverLayer>();
            return r ? r->getShareButton() : nullptr;
        }));
    add("share board wait", pause(2.f));
    add("share board shot", act([this] { shot("share_board"); }));
    // Unlike closeBoard, a missing board is no failure here, and the tour carries on.
    add("share board close", [this] {
        if (AskShareBoard* b = top<AskShareBoard>()) tapNode(b->getBackButton());
        return true;
    });
    add("share board closed", pause(0.5f));
    add("result mark", mark());
    add("result back", tap([]() -> Node* {
            GameOverLayer* r = top<GameOverLayer>();
            return r ? r->getBackButton() : nullptr;
        }));
    add("home again", screen(Home, 1.5f));
    add("home again shot", act([this] { shot("home_again"); }));

    // Keyboard focus: the ring once a key is used, on home and on the controls board.
    auto press = [](KeyCode code) {
        for (bool down : {true, false}) {
            EventKeyboard ev(code, down);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
        }
    };
    add("focus ring", act([press] { press(KeyCode::KEY_TAB); }));
    add("focus ring wait", pause(0.3f));
    add("focus ring shot", act([this] { shot("home_focus_ring"); }));
    add("focus to controls", act([this, press] {
            HomeLayer* home = top<HomeLayer>();
            Node* controls = home ? home->getButton("btn_operation.png") : nullptr;
            // Bounds the loop, so a button the focus never reaches can't hang the tour. With 5
            // nodes that can take focus, at most 6 Tabs are sent: a full round and one more.
            const size_t n = FocusRing::getInstance()->focusables().size();
            for (size_t i = 0; i <= n && FocusRing::getInstance()->getFocused() != controls; ++i)
                press(KeyCode::KEY_TAB);
            // The loop also ends when it runs out of tries or when the button is missing, so both
            // are checked before Return is sent to whatever has the focus.
            if (!controls || FocusRing::getInstance()->getFocused() != controls)
                finish("the keys never reached the controls button");
            else
                press(KeyCode::KEY_RETURN);
        }));
    add("focus controls wait", pause(1.f));
    // A key pressed on the open board brings the focus ring into the picture that follows.
    add("focus controls key", act([press] { press(KeyCode::KEY_DOWN_ARROW); }));
    add("focus controls key wait", pause(0.3f));
    // Proves that Return really opened the board, as the key press itself gives no sign of
    // failure.
    add("focus controls shot", act([this] {
            if (top<GameSettingLayer>())
                shot("control_settings_focus_ring");
            else
                finish("no controls board after Enter");
        }));
    add("focus controls close", act([this] { backKey(); }));
    add("focus controls closed", pause(0.5f));
    // Desktop additions once the runs above are in the run log: the control
    // settings with mouse-look on, the chart pages with runs on them.
    auto mouseLookButton = tap([]() -> Node* {
        // Used for two steps, the first tap turning mouse-look on and the second turning it off
        // again.
        GameSettingLayer* settings = top<GameSettingLayer>();
        OperationSelector* controls = settings ? settings->getOperationSelector() : nullptr;
        return controls ? controls->getMouseLookButton() : nullptr;
    });
    add("controls again", homeButton("btn_operation.png"));
    add("controls again wait", pause(1.f));
    add("mouse-look on", mouseLookButton);
    add("mouse-look wait", pause(0.5f));
    add("mouse-look shot", act([this] { shot("control_settings_mouse_look"); }));
    // The store is left as the tour found it.
    add("mouse-look off", mouseLookButton);
    add("controls again close", closeBoard);
    add("controls again closed", pause(0.5f));
    add("chart with runs", homeButton("btn_chart.png"));
    add("chart with runs wait", pause(1.f));
    add("chart with runs shot", act([this] { shot("chart_with_runs"); }));
    // The main run's page, then the drill's.
    for (int page = 1; page <= 2; ++page) {
        // The loop adds three steps for each page: turn, wait and shot. The page is turned before
        // its picture, so the page the chart opens on is covered by the shot above and these two
        // follow it.
        const std::string name = "chart_with_runs_page_" + std::to_string(page);
        add(name + " turn", tap([]() -> Node* {
                auto* board = dynamic_cast<AchievementChart*>(KelDialog::topOn(Director::getInstance()->getRunningScene()));
                return board ? board->getNextButton() : nullptr;
            }));
        add(name + " wait", pause(0.5f));
        add(name + " shot", act([this, name] { shot(name); }));
    }
    add("chart with runs close", closeBoard);
    add("chart with runs closed", pause(0.5f));
}
