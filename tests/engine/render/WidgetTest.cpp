/*
 * Drives a menu item and a slider with made-up touches and checks both the callbacks they fire and
 * the pixels they draw. Touches go through the director's event dispatcher, so the widgets must
 * hang on the scene and have been through a frame before the first one. The pictures are plain
 * colours written to the temporary folder, which lets a colour test tell which picture is showing.
 */
#include "RenderFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"

using namespace eng;

namespace rt {

class WidgetTest : public RenderTest {
protected:
    // One empty slot that touch() fills; the reference held here keeps the Touch alive from one
    // event to the next.
    std::vector<RefPtr<Touch>> touches{1};
    void touch(EventTouch::EventCode code, const Vec2& p) {
        // A press starts a new Touch, while moves and the release reuse it, so that a gesture is
        // one object with its own history.
        if (!touches[0] || code == EventTouch::EventCode::BEGAN) {
            touches[0] = makeRef<Touch>();
        }
        touches[0]->setTouchInfo(0, p);
        EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({touches[0].get()});
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }
    std::string png(const std::string& name, const Color4B& c) {
        return writePng(tempDir() + "/" + name, 80, 40, [c](int, int) { return c; });
    }
};

TEST_F(WidgetTest, ImageMenuItemsShowTheirPicturesAndActivateOnRelease) {
    int activated = 0;
    auto* item = MenuItemImage::create(png("n.png", Color4B(255, 0, 0, 255)), png("s.png", Color4B(0, 255, 0, 255)),
                                       png("d.png", Color4B(0, 0, 255, 255)), [&](Ref*) { ++activated; });
    item->setPosition(240, 160);  // x 200..280, y 140..180
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    const Rect box(210, 145, 60, 30);
    EXPECT_GT(measure(frame(), box, isRed).coverage, 0.95);
    touch(EventTouch::EventCode::BEGAN, Vec2(240, 160));
    EXPECT_GT(measure(frame(), box, isGreen).coverage, 0.95);  // selected picture while held
    touch(EventTouch::EventCode::MOVED, Vec2(400, 300));
    EXPECT_GT(measure(frame(), box, isRed).coverage, 0.95);  // dragged off
    touch(EventTouch::EventCode::ENDED, Vec2(400, 300));
    EXPECT_EQ(activated, 0);
    // Press and release differ but both lie inside the item, which still counts as one activation.
    touch(EventTouch::EventCode::BEGAN, Vec2(230, 150));
    touch(EventTouch::EventCode::ENDED, Vec2(250, 170));
    EXPECT_EQ(activated, 1);
    // Disabling swaps in the third picture, and the full press and release below must leave the
    // count at 1.
    item->setEnabled(false);
    EXPECT_GT(measure(frame(), box, isBlue).coverage, 0.95);
    touch(EventTouch::EventCode::BEGAN, Vec2(240, 160));
    touch(EventTouch::EventCode::ENDED, Vec2(240, 160));
    EXPECT_EQ(activated, 1);
}

TEST_F(WidgetTest, SliderWithPicturesFollowsTheDrag) {
    std::string bar = writePng(tempDir() + "/bar.png", 200, 20, [](int, int) { return Color4B(60, 60, 60, 255); });
    std::string fill = writePng(tempDir() + "/fill.png", 200, 20, [](int, int) { return Color4B(0, 255, 0, 255); });
    std::string ball = writePng(tempDir() + "/ball.png", 20, 30, [](int, int) { return Color4B(255, 0, 0, 255); });
    ui::Slider* s = ui::Slider::create(bar, fill, ball);
    s->setPosition(240, 160);  // bar x 140..340
    scene->addChild(s);
    frame();  // the scene starts running
    EXPECT_EQ(s->getContentSize(), Size(200, 20));
    std::vector<int> moved;
    std::vector<ui::Slider::TouchEventType> events;
    s->addTouchEventListener([&](Ref*, ui::Slider::TouchEventType t) {
        events.push_back(t);
        if (t == ui::Slider::TouchEventType::MOVED) moved.push_back(s->getPercent());
    });
    struct Step {
        EventTouch::EventCode code;
        float x;
        int percent;
    };
    // Percent is (x - 140) / 200 * 100, held to 0..100: x 190 gives 25, x 500 would give 180 and
    // stops at 100, x 100 would give -20 and stops at 0.
    const Step steps[] = {{EventTouch::EventCode::BEGAN, 190, 25},
                          {EventTouch::EventCode::MOVED, 240, 50},
                          {EventTouch::EventCode::MOVED, 300, 80},
                          {EventTouch::EventCode::MOVED, 500, 100},
                          {EventTouch::EventCode::MOVED, 100, 0},
                          {EventTouch::EventCode::MOVED, 290, 75},
                          {EventTouch::EventCode::ENDED, 290, 75}};
    for (const Step& st : steps) {
        touch(st.code, Vec2(st.x, 160));
        EXPECT_EQ(s->getPercent(), st.percent) << st.x;
    }
    // The press already sets 25 % but is not reported as a move, so the list starts at 50.
    EXPECT_EQ(moved, (std::vector<int>{50, 80, 100, 0, 75}));
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events.front(), ui::Slider::TouchEventType::BEGAN);
    EXPECT_EQ(events.back(), ui::Slider::TouchEventType::ENDED);
    // The fill shows the left 75 % and the ball sits at 75 %.
    Image* img = frame();
    // The fill ends at 140 + 0.75 * 200 = 290 and the ball covers x 280..300, so the green boxes
    // stop at 275 and start again at 300 to keep clear of it.
    EXPECT_GT(measure(img, Rect(145, 155, 130, 10), isGreen).coverage, 0.9);
    EXPECT_LT(measure(img, Rect(300, 155, 35, 10), isGreen).coverage, 0.05);
    EXPECT_GT(measure(img, Rect(285, 150, 10, 20), isRed).coverage, 0.9);
    touch(EventTouch::EventCode::BEGAN, Vec2(240, 250));  // away from the bar
    EXPECT_EQ(events.size(), 7u);
}

}  // namespace rt
