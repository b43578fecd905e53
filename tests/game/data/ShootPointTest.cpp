// Shoot-button layout: defaults, size steps and the old grid conversion.
#include "DataFixture.h"
#include "data/NewShootPointData.h"
#include "data/ShootPointData.h"
#include "data/UserData.h"

using datatest::DataTest;

TEST_F(DataTest, FreshLayout) {
    NewShootPointData* layout = NewShootPointData::getInstance();
    EXPECT_EQ(layout->getShootPoint(0), eng::Vec2(430, 420));
    // The right button mirrors the left across a layout 1920 wide: 1920 - 430 = 1490, at the same
    // height.
    EXPECT_EQ(layout->getShootPoint(1), eng::Vec2(1920 - 430, 420));
    for (int side : {0, 1}) {
        float scale = 0, opacity = 0;
        EXPECT_EQ(layout->getShootButtonSizeIndex(side), 2);
        layout->getShootButtonSizeRate(side, scale, opacity);
        EXPECT_FLOAT_EQ(scale, 0.8f);
        EXPECT_FLOAT_EQ(opacity, 255.f);
    }
}

TEST_F(DataTest, SizeSteps) {
    struct Case {
        int step;
        float scale, opacity;
    };
    // From step 1 on the scale is 0.8 + (step - 2) * 0.2, so step 5 gives 0.8 + 3 * 0.2, about
    // 1.4. Step 0 keeps the 0.6 of step 1 and differs only in its opacity, 50 instead of 255. The
    // last expected value is worked out in double and then narrowed, because the checks below
    // compare floats exactly.
    const Case cases[] = {{0, 0.6f, 50},  {1, 0.6f, 255}, {2, 0.8f, 255},
                          {3, 1.0f, 255}, {4, 1.2f, 255}, {5, static_cast<float>(0.8 + 3 * 0.2), 255}};
    for (const Case& c : cases) {
        float scale = 0, opacity = 0;
        NewShootPointData::calculateSizeRate(c.step, scale, opacity);
        EXPECT_EQ(scale, c.scale) << c.step;
        EXPECT_EQ(opacity, c.opacity) << c.step;
    }
}

TEST_F(DataTest, ChangesAreStored) {
    NewShootPointData* layout = NewShootPointData::getInstance();
    // The fractions are cut off on the way into the store, so the read further down gives (512,
    // 300) and not the point passed in.
    layout->changeShootPoint(0, eng::Vec2(512.7f, 300.2f));
    layout->changeShootButtonSizeIndex(1, 4);
    EXPECT_EQ(raw()->getStringForKey("UserDataKey320", ""), "512,300");
    EXPECT_EQ(raw()->getIntegerForKey("UserDataKey38", 0), 4);
    EXPECT_EQ(layout->getShootPoint(0), eng::Vec2(512, 300));
    float scale = 0, opacity = 0;
    layout->getShootButtonSizeRate(1, scale, opacity);
    EXPECT_FLOAT_EQ(scale, 1.2f);

    layout->restoreDefault();
    // The raw fallback is an empty string, so this text can only come from a stored entry:
    // restoring writes the defaults out instead of deleting the keys.
    EXPECT_EQ(raw()->getStringForKey("UserDataKey320", ""), "430,420");
    EXPECT_EQ(raw()->getStringForKey("UserDataKey321", ""), "1490,420");
    EXPECT_EQ(layout->getShootButtonSizeIndex(0), 2);
    EXPECT_EQ(layout->getShootButtonSizeIndex(1), 2);
}

TEST_F(DataTest, BadStoredPositionFallsBackToTheDefault) {
    // A stored position needs exactly two numbers. One entry has too few and the other too many,
    // and each side falls back to its own default.
    raw()->setStringForKey("UserDataKey320", "12");
    raw()->setStringForKey("UserDataKey321", "1,2,3");
    EXPECT_EQ(NewShootPointData::getInstance()->getShootPoint(0), eng::Vec2(430, 420));
    EXPECT_EQ(NewShootPointData::getInstance()->getShootPoint(1), eng::Vec2(1490, 420));
}

TEST_F(DataTest, OldGridCells) {
    struct Case {
        int row, column;
        eng::Vec2 offset;
    };
    // Cell (2, 2) is the centre of a five by five grid with a spacing of 120. Row 4, column 1
    // gives x = (1 - 2) * 120 = -120 and y = (4 - 2) * 120 = 240. An index outside 0 to 4 gives no
    // offset at all, where the plain sum for row 5 would be 360.
    const Case cases[] = {{0, 0, {-240, -240}}, {2, 2, {0, 0}},   {2, 4, {240, 0}},
                          {4, 1, {-120, 240}},  {-1, -1, {0, 0}}, {5, 2, {0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(ShootPointData::cellOffset(c.row, c.column), c.offset) << c.row << "," << c.column;
}

struct OldLayoutCase {
    int leftRow, leftColumn, rightRow, rightColumn;
    eng::Vec2 left, right;
};

class OldLayoutTest : public DataTest, public ::testing::WithParamInterface<OldLayoutCase> {};

TEST_P(OldLayoutTest, ConvertedOnce) {
    const OldLayoutCase& c = GetParam();
    raw()->setIntegerForKey("UserDataKey33", c.leftRow);
    raw()->setIntegerForKey("UserDataKey34", c.leftColumn);
    raw()->setIntegerForKey("UserDataKey36", c.rightRow);
    raw()->setIntegerForKey("UserDataKey37", c.rightColumn);
    // A marker no conversion in the table produces: it is overwritten when the old cells are
    // converted and survives when they are not.
    raw()->setStringForKey("UserDataKey320", "1,1");
    NewShootPointData* layout = NewShootPointData::getInstance();
    EXPECT_EQ(layout->getShootPoint(0), c.left);
    EXPECT_EQ(layout->getShootPoint(1), c.right);
    // The left row alone decides. The last case has a valid right cell (0, 0), yet the right
    // button stays at (1490, 420). After a conversion the row is -1, so a later launch finds
    // nothing to convert.
    bool converted = c.leftRow >= 0;
    EXPECT_EQ(UserData::getInstance()->getValue(OldLeftShootRow), converted ? -1 : c.leftRow);
}

// Each result is the default centre plus the cell's offset. Left (2, 4) gives 430 + 240 = 670, and
// right (4, 4) gives (1490 + 240, 420 + 240) = (1730, 660).
INSTANTIATE_TEST_SUITE_P(
    Grids, OldLayoutTest,
    ::testing::Values(OldLayoutCase{2, 4, 2, 2, {670, 420}, {1490, 420}},
                      OldLayoutCase{0, 0, 4, 4, {190, 180}, {1730, 660}},
                      // Right button never placed on the grid: its centre.
                      OldLayoutCase{1, 3, -1, -1, {550, 300}, {1490, 420}},
                      // No old layout: the stored new position stays.
                      OldLayoutCase{-1, 2, 0, 0, {1, 1}, {1490, 420}}),
    [](const ::testing::TestParamInfo<OldLayoutCase>& info) { return "grid" + std::to_string(info.index); });
