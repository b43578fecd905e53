// The crosshair and HUD options: stored under their own keys, set on their
// board by keys and mouse, opened from the crosshair switch.
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/DrawNode.h"
#include "scene/AimStyleSelector.h"
#include "scene/CrosshairBoard.h"
#include "scene/CrosshairOptions.h"
#include "scene/GameSettingLayer.h"
#include "scene/KelDialog.h"
#include "scene/games/AimNode.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// Compares field by field. A new option has to be added here as well, or the tests on storing and
// reading back will not notice when it is lost.
bool same(const CrosshairOptions& a, const CrosshairOptions& b) {
    return a.colour == b.colour && a.size == b.size && a.thickness == b.thickness && a.gap == b.gap &&
           a.outline == b.outline && a.dot == b.dot && a.hudOpacity == b.hudOpacity &&
           a.highContrast == b.highContrast;
}

class CrosshairTest : public controlstest::ControlsTest {
protected:
    CrosshairBoard* open() {
        CrosshairBoard* b = CrosshairBoard::create();
        EXPECT_NE(b, nullptr);
        b->runEnter();
        step();
        return b;
    }
    // Sends both halves of a key press, since a handler may listen to either, then steps a frame
    // so that the result can be read.
    void press(KeyCode code) {
        EventKeyboard down(code, true);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
        keyRelease(code);
        step();
    }
    // Goes through the node's own space, so the result is a window position whatever the node's
    // anchor or parent; getPosition would be relative to the parent.
    static Vec2 centreOf(Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // Only asks for a parent, so the dialog must still be alive when this is called.
    static bool onStage(KelDialog* d) { return d->getParent() != nullptr; }
};

// Reading each key with the fallback "unset" tells a missing key from one that holds a default
// value. It also shows that load() writes nothing.
TEST_F(CrosshairTest, NothingStoredGivesTheDefaults) {
    EXPECT_TRUE(CrosshairOptions::load().isDefault());
    for (const char* key : {"crosshairColour", "crosshairSize", "crosshairThickness", "crosshairGap",
                            "crosshairOutline", "crosshairDot", "hudOpacity", "hudHighContrast"})
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key, "unset"), "unset") << key;
}

TEST_F(CrosshairTest, OptionsAreStoredAndReadBackAfterAReopen) {
    CrosshairOptions o;
    o.colour = 3;
    o.size = 150;
    o.thickness = 5;
    o.gap = 8;
    o.outline = true;
    o.dot = true;
    o.hudOpacity = 60;
    o.highContrast = true;
    o.save();
    // Flushing and then dropping the instance makes load() below read from a fresh one, so values
    // held only in memory would not pass.
    UserDefault::getInstance()->flush();
    UserDefault::destroyInstance();
    const CrosshairOptions back = CrosshairOptions::load();
    EXPECT_TRUE(same(back, o));
    EXPECT_FALSE(back.isDefault());
}

// A bad value is replaced by the default and not moved to the nearest end: a stored size of 201
// gives 100, not 200.
TEST_F(CrosshairTest, OutOfRangeStoredValuesFallBackWithALogLine) {
    struct Case {
        const char* key;
        int stored;
    };
    const std::vector<Case> cases = {
        {"crosshairColour", 7},     {"crosshairColour", -1},   {"crosshairSize", 49},
        {"crosshairSize", 201},     {"crosshairThickness", 13}, {"crosshairThickness", -2},
        {"crosshairGap", 41},       {"hudOpacity", 19},         {"hudOpacity", 101},
    };
    for (const Case& c : cases) {
        UserDefault::getInstance()->setIntegerForKey(c.key, c.stored);
        // Log lines pile up and some keys occur twice in the table, so the count is compared with
        // the one just before: exactly one new line per load.
        const int before = logLinesContaining(std::string("stored ") + c.key);
        EXPECT_TRUE(CrosshairOptions::load().isDefault()) << c.key << "=" << c.stored;
        EXPECT_EQ(logLinesContaining(std::string("stored ") + c.key), before + 1) << c.key << "=" << c.stored;
        // Without this the next case would load with two bad keys and could not tell which one was
        // handled.
        UserDefault::getInstance()->deleteValueForKey(c.key);
    }
}

TEST_F(CrosshairTest, KeysPickRowsAndStepValuesStoredAtOnce) {
    struct Case {
        std::vector<KeyCode> keys;
        int row;
        const char* field;
        int value;
    };
    using K = KeyCode;
    // Rows and colours wrap round: up from row 0 gives row 7, and left from colour 0 gives the
    // last colour. Numbers do not wrap: left on thickness 0 stays 0. Size and HUD opacity move by
    // 10, so tab and two lefts take the size from 100 to 80.
    const std::vector<Case> cases = {
        {{K::KEY_RIGHT_ARROW}, 0, "colour", 1},
        {{K::KEY_LEFT_ARROW}, 0, "colour", CrosshairOptions::kColourCount - 1},
        {{K::KEY_DOWN_ARROW, K::KEY_RIGHT_ARROW}, 1, "size", 110},
        {{K::KEY_TAB, K::KEY_LEFT_ARROW, K::KEY_LEFT_ARROW}, 1, "size", 80},
        {{K::KEY_TAB, K::KEY_TAB}, 2, "thickness", 0},
        {{K::KEY_TAB, K::KEY_TAB, K::KEY_LEFT_ARROW}, 2, "thickness", 0},
        {{K::KEY_UP_ARROW}, 7, "highContrast", 0},
        {{K::KEY_UP_ARROW, K::KEY_RIGHT_ARROW}, 7, "highContrast", 1},
        {{K::KEY_UP_ARROW, K::KEY_UP_ARROW, K::KEY_LEFT_ARROW}, 6, "hudOpacity", 90},
        {{K::KEY_UP_ARROW, K::KEY_DOWN_ARROW}, 0, "colour", 0},
    };
    // Any name not listed falls through to highContrast, so a new field name in the table needs
    // its own branch here.
    auto field = [](const CrosshairOptions& o, const std::string& f) {
        if (f == "colour") return o.colour;
        if (f == "size") return o.size;
        if (f == "thickness") return o.thickness;
        if (f == "hudOpacity") return o.hudOpacity;
        return static_cast<int>(o.highContrast);
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each key press is stored, so the defaults are written back first; otherwise a case would
        // start from the values the one before it left.
        CrosshairOptions{}.save();
        CrosshairBoard* b = open();
        for (K k : c.keys) press(k);
        EXPECT_EQ(b->getSelectedRow(), c.row) << i;
        EXPECT_EQ(field(b->getOptions(), c.field), c.value) << i;
        // Compared while the board is still open: a change must be stored when it is made, not on
        // closing.
        EXPECT_TRUE(same(CrosshairOptions::load(), b->getOptions())) << i;
        b->runLeave();
        step();
    }
}

TEST_F(CrosshairTest, ValuesStopAtTheirEnds) {
    CrosshairBoard* b = open();
    // Thirty steps go well past the end: size needs ten steps from 100 to 200, and HUD opacity
    // eight from 100 down to 20. The surplus steps must change nothing.
    for (int i = 0; i < 30; ++i) b->change(CrosshairBoard::Size, 1);
    for (int i = 0; i < 30; ++i) b->change(CrosshairBoard::Thickness, 1);
    for (int i = 0; i < 30; ++i) b->change(CrosshairBoard::Gap, 1);
    for (int i = 0; i < 30; ++i) b->change(CrosshairBoard::HudOpacity, -1);
    const CrosshairOptions o = CrosshairOptions::load();
    EXPECT_EQ(o.size, CrosshairOptions::kMaxSize);
    EXPECT_EQ(o.thickness, CrosshairOptions::kMaxThickness);
    EXPECT_EQ(o.gap, CrosshairOptions::kMaxGap);
    EXPECT_EQ(o.hudOpacity, CrosshairOptions::kMinHudOpacity);
    EXPECT_EQ(b->getValueLabel(CrosshairBoard::Size)->getString(), "200%");
    EXPECT_EQ(b->getValueLabel(CrosshairBoard::HudOpacity)->getString(), "20%");
}

TEST_F(CrosshairTest, ArrowsTakeTheMouseAndTheRowFollows) {
    CrosshairBoard* b = open();
    tap(centreOf(b->getArrow(CrosshairBoard::Gap, 1)));
    step();
    EXPECT_EQ(b->getSelectedRow(), CrosshairBoard::Gap);
    EXPECT_EQ(CrosshairOptions::load().gap, CrosshairOptions::kGapStep);
    // On an on/off row either arrow flips the value, so the left arrow turns the dot on here.
    tap(centreOf(b->getArrow(CrosshairBoard::Dot, -1)));
    step();
    EXPECT_EQ(b->getSelectedRow(), CrosshairBoard::Dot);
    EXPECT_TRUE(CrosshairOptions::load().dot);
    EXPECT_EQ(b->getValueLabel(CrosshairBoard::Dot)->getString(), "On");
    // Thickness 0 means that the picture is used instead of drawn arms, and the label says so in
    // place of a number.
    EXPECT_EQ(b->getValueLabel(CrosshairBoard::Thickness)->getString(), "Picture");
    tap(centreOf(b->getOkButton()));
    step();
    EXPECT_FALSE(onStage(b));
}

// Every change puts a new node in the preview, so a pointer from getPreviewAim() is good only
// until the next change. At thickness 0 there are no shapes and the picture shows; from 1 on the
// shapes are drawn and the picture is hidden.
TEST_F(CrosshairTest, ThePreviewIsRedrawnFromEachChange) {
    CrosshairBoard* b = open();
    AimNode* first = b->getPreviewAim();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getShapes(), nullptr);
    b->change(CrosshairBoard::Thickness, 1);
    AimNode* second = b->getPreviewAim();
    ASSERT_NE(second, nullptr);
    // After the change, first is compared by address only and must not be dereferenced.
    EXPECT_NE(second, first);
    ASSERT_NE(second->getShapes(), nullptr);
    EXPECT_GT(second->getShapes()->getVertexCount(), 0u);
    EXPECT_FALSE(second->getAimSprite()->isVisible());
}

TEST_F(CrosshairTest, OpenedBesideTheCrosshairSwitchAndClosedByEnterOrEscape) {
    for (KeyCode closer : {KeyCode::KEY_ENTER, KeyCode::KEY_ESCAPE}) {
        GameSettingLayer* settings = GameSettingLayer::create();
        ASSERT_NE(settings, nullptr);
        settings->runEnter();
        step();
        RvTextButton* button = settings->getAimStyleSelector()->getOptionsButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getCaptionLabel()->getString(), "Adjust");
        tap(centreOf(button));
        step();
        CrosshairBoard* b = findOnStage<CrosshairBoard>();
        ASSERT_NE(b, nullptr);
        // The board has to be the topmost dialog, so that the closing key reaches it and not the
        // settings underneath.
        EXPECT_EQ(KelDialog::topOn(Director::getInstance()->getRunningScene()), b);
        press(closer);
        EXPECT_EQ(findOnStage<CrosshairBoard>(), nullptr) << static_cast<int>(closer);
        // The settings below stay open.
        EXPECT_TRUE(onStage(settings)) << static_cast<int>(closer);
        // Takes the settings off the stage so that the second key starts with no dialog left from
        // the first.
        settings->runLeave();
        step();
    }
}

}  // namespace
