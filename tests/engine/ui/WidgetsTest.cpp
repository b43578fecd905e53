/*
 * Sends made-up touches through the director's dispatcher and checks how menu items and a slider
 * answer. The fixture starts a scene, send() turns a position into a touch event, and the widgets'
 * callbacks write what happened into lists local to each test. No window or input device takes
 * part, so positions are given directly in the scene's coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"

using namespace eng;

namespace {

struct WidgetsTest : ::testing::Test {
    Scene* scene = nullptr;
    std::vector<RefPtr<Touch>> touches;
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of no length makes the scene the running one before a test adds widgets and
        // sends touches.
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Keeps one Touch for each id from BEGAN to the end, so a widget sees the same object move and
    // end. BEGAN makes a fresh one, so nothing of an earlier gesture carries over. The id indexes
    // the list and must not be negative.
    void send(EventTouch::EventCode code, int id, const Vec2& p) {
        if (static_cast<size_t>(id) >= touches.size()) touches.resize(id + 1);
        if (!touches[id] || code == EventTouch::EventCode::BEGAN) {
            touches[id] = makeRef<Touch>();
        }
        touches[id]->setTouchInfo(id, p);
        EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({touches[id].get()});
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }
    // Sends a move even when both points are equal, so each tap is a full began, moved, ended.
    void tap(const Vec2& from, const Vec2& to) {
        send(EventTouch::EventCode::BEGAN, 0, from);
        send(EventTouch::EventCode::MOVED, 0, to);
        send(EventTouch::EventCode::ENDED, 0, to);
    }

    // An item 100x50 centred at `at`, drawn by plain nodes.
    MenuItemSprite* item(const Vec2& at, std::vector<std::string>* log, const std::string& name) {
        Node* normal = Node::create();
        normal->setContentSize(Size(100, 50));
        Node* selected = Node::create();
        selected->setContentSize(Size(100, 50));
        // The name is copied but the log is held by pointer, so the caller's log must outlive the
        // taps.
        auto* it = MenuItemSprite::create(normal, selected, nullptr, [log, name](Ref*) { log->push_back(name); });
        it->setPosition(at);
        return it;
    }
};

TEST_F(WidgetsTest, MenuItemsActivateOnlyWhenTheTouchEndsOnThem) {
    std::vector<std::string> log;
    // With the menu at the origin, a covers x 150 to 250 and b x 350 to 450, both y 175 to 225.
    MenuItemSprite* a = item(Vec2(200, 200), &log, "a");
    MenuItemSprite* b = item(Vec2(400, 200), &log, "b");
    Menu* menu = Menu::create(a, b);
    menu->setPosition(Vec2::ZERO);  // menus start centred on the window
    scene->addChild(menu);

    // Something behind the menu sees only touches the menu does not claim.
    int behind = 0;
    auto* back = EventListenerTouchOneByOne::create();
    // Counts the touch but returns false, so it claims nothing itself.
    back->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        return false;
    };
    // A fixed priority above zero comes after the listeners tied to scene nodes, so the menu is
    // asked first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(back, 1);

    struct Case {
        Vec2 from, to;
        std::vector<std::string> activated;
        int behind;
    };
    // The last row moves between two points that are both inside b, so it still activates. In the
    // third, y 400 is past a's edge at 225. In the fourth the menu did not claim the start, so
    // ending on a does nothing.
    const Case cases[] = {
        {{200, 200}, {210, 205}, {"a"}, 0},        // tap on a
        {{200, 200}, {400, 200}, {}, 0},           // began on a, ended on b: nothing
        {{200, 200}, {200, 400}, {}, 0},           // dragged off a
        {{300, 300}, {200, 200}, {}, 1},           // began outside any item: not claimed
        {{399, 180}, {401, 220}, {"b"}, 0},
    };
    for (const Case& c : cases) {
        log.clear();
        behind = 0;
        tap(c.from, c.to);
        EXPECT_EQ(log, c.activated) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(behind, c.behind);
    }

    // Selection follows the finger; disabled items are skipped.
    send(EventTouch::EventCode::BEGAN, 0, Vec2(200, 200));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // Leaving the item deselects it without ending the gesture: the same touch selects it again on
    // its way back.
    send(EventTouch::EventCode::MOVED, 0, Vec2(600, 200));
    EXPECT_FALSE(a->isSelected());
    send(EventTouch::EventCode::MOVED, 0, Vec2(190, 200));
    EXPECT_TRUE(a->isSelected());
    send(EventTouch::EventCode::CANCELLED, 0, Vec2(190, 200));
    EXPECT_FALSE(a->isSelected());
    log.clear();
    a->setEnabled(false);
    tap(Vec2(200, 200), Vec2(200, 200));
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetsTest, SliderReportsPercentagesAsItIsDragged) {
    Slider* s = Slider::create();
    s->setContentSize(Size(200, 20));
    s->setPosition(500, 300);  // spans x 400..600
    scene->addChild(s);
    std::vector<std::string> events;
    std::vector<int> percents;
    s->addTouchEventListener([&](Ref*, Slider::TouchEventType t) {
        // Indexed by the event type's number, so the names must follow the order of the enum.
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back(names[static_cast<int>(t)]);
        // Read inside the callback, which shows the percentage is already updated when the event
        // is reported.
        percents.push_back(s->getPercent());
    });
    send(EventTouch::EventCode::BEGAN, 0, Vec2(450, 300));
    send(EventTouch::EventCode::MOVED, 0, Vec2(500, 305));
    send(EventTouch::EventCode::MOVED, 0, Vec2(700, 305));  // past the end: clamped
    send(EventTouch::EventCode::ENDED, 0, Vec2(700, 305));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // The bar starts at 400 and is 200 wide: 450 gives 50 / 200 = 25 and 500 gives 50, while 700
    // would give 150 and stops at 100. Touching down already moves the value.
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 100, 100}));

    events.clear();
    send(EventTouch::EventCode::BEGAN, 0, Vec2(420, 300));
    send(EventTouch::EventCode::CANCELLED, 0, Vec2(420, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled"}));
    // 20 / 200 is 10. Cancelling keeps the value the touch set and does not go back to 100.
    EXPECT_EQ(s->getPercent(), 10);

    // A touch away from the bar is not the slider's.
    events.clear();
    send(EventTouch::EventCode::BEGAN, 0, Vec2(500, 500));
    EXPECT_TRUE(events.empty());
    // The setter has the same upper limit as dragging.
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
}

}  // namespace
