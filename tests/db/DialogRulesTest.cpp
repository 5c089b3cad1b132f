// The rules a secondary dialog draws by: scale, place, wording, hint, colours.
#include <gtest/gtest.h>

#include "db/DialogLayout.h"
#include "db/DialogTexts.h"
#include "db/GridColors.h"

namespace rendo::test {
namespace {

struct ScaleCase {
    int dialogSize, baseSize, dpi;
    int p, n, r;
};

// Each row gives two font sizes and a dpi, followed by the three values DialogScale must return;
// the comments beside the rows trace the sums.
TEST(DialogScaleTest, FollowsTheFontsAndTheScreen) {
    const ScaleCase cases[] = {
        {12, 10, 96, 120, 115, 96},    // 96 * 1.2 = 115.2
        {10, 10, 96, 100, 96, 96},     // equal sizes keep the design size
        {10, 10, 120, 100, 120, 120},  // a finer screen alone scales by nothing
        // 12 * 120 / 96 = 15 and 10 * 120 / 96 = 12.5, which rounds to 12.
        {12, 10, 120, 125, 150, 120},
        // A base font that is not 10 measures against 96 whatever the screen.
        {12, 12, 120, 100, 96, 96},
        {9, 8, 96, 112, 108, 96},  // 112.5 to the even 112; 107.52 -> 108
        {0, 10, 96, 100, 96, 96},  // no size: no scaling
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialogSize << "/" << c.baseSize << "@" << c.dpi);
        const TDialogScale s = DialogScale(c.dialogSize, c.baseSize, c.dpi);
        EXPECT_EQ(s.p, c.p);
        EXPECT_EQ(s.n, c.n);
        EXPECT_EQ(s.r, c.r);
    }
}

// Each length is scaled by the resolution over 96 and rounds halves away from zero, unlike the
// half-to-even rounding in the table above. For example, 100 × 115 / 96 = 119.79 becomes 120.
TEST(DialogScaleTest, DesignLengthsGrowToTheScaledResolution) {
    EXPECT_EQ(ScaleToDpi(100, 115), 120);  // 119.79
    EXPECT_EQ(ScaleToDpi(100, 96), 100);
    EXPECT_EQ(ScaleToDpi(48, 98), 49);   // exactly 49
    EXPECT_EQ(ScaleToDpi(24, 100), 25);  // 25.0
    EXPECT_EQ(ScaleToDpi(12, 100), 13);  // 12.5 away from zero
}

// kind and first select the rule; dialog is the window's current rectangle and main the main
// window's, passed only when showing; expected is the place, or centred for the system to place
// it.
struct PlaceCase {
    const char* name;
    int kind;
    bool first;
    TRect dialog;
    bool mainShowing;
    TRect main;
    TPlacement expected;
};

// Kind 2 centres over the main window and then clamps into the work area. For a 400×300 dialog
// over 100,100,800,600, left is 100 + (800 - 400) / 2 = 300 and top is 100 + (600 - 300) / 2 =
// 250. Over 1700,900 this gives 1900,1050, which is clamped to 1920 - 400 = 1520 and 1040 - 300 =
// 740. Negative results clamp to 0.
TEST(PlaceWindowTest, CentresClampsOrKeeps) {
    const TRect work{0, 0, 1920, 1040};
    const PlaceCase cases[] = {
        {"over the main window",
         2,
         true,
         {0, 0, 400, 300},
         true,
         {100, 100, 800, 600},
         {300, 250, false}},
        {"main window hidden", 2, true, {0, 0, 400, 300}, false, {}, {0, 0, true}},
        {"any other kind", 3, true, {500, 500, 400, 300}, true, {100, 100, 800, 600}, {0, 0, true}},
        {"kept inside the work area", 3, false, {500, 400, 400, 300}, true, {}, {500, 400, false}},
        {"kept at the corner is placed again",
         2,
         false,
         {0, 0, 400, 300},
         true,
         {100, 100, 800, 600},
         {300, 250, false}},
        {"kept outside is placed again",
         2,
         false,
         {1920, 10, 400, 300},
         true,
         {100, 100, 800, 600},
         {300, 250, false}},
        {"main window past the right and bottom edges",
         2,
         true,
         {0, 0, 400, 300},
         true,
         {1700, 900, 800, 600},
         {1520, 740, false}},
        {"main window past the left and top edges",
         2,
         true,
         {0, 0, 400, 300},
         true,
         {-900, -700, 800, 600},
         {0, 0, false}},
        {"larger than the work area",
         2,
         true,
         {0, 0, 2000, 1200},
         true,
         {0, 0, 800, 600},
         {0, 0, false}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPlacement p =
            PlaceWindow(c.kind, c.first, c.dialog, c.mainShowing ? &c.main : nullptr, work);
        EXPECT_EQ(p.centred, c.expected.centred);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
    }
}

TEST(PlaceWindowTest, WorkAreaNotAtTheOriginBoundsThePlace) {
    const TRect work{1920, 0, 1280, 1000};  // a second screen
    const TRect main{2900, 100, 600, 400};
    const TPlacement p = PlaceWindow(2, true, {0, 0, 400, 300}, &main, work);
    EXPECT_EQ(p.left, 2800);  // 3000 would cross the right edge 3200
    // Top is 100 + (400 - 300) / 2, within the screen, so it is not moved.
    EXPECT_EQ(p.top, 150);
}

// Only the branch words change: 本・支店 and 支店 become 施設 wherever they occur, while 本店 on its own and
// unrelated captions stay as they are.
TEST(DialogTextsTest, MedicalCorporationsReadBranchesAsFacilities) {
    const std::pair<const char*, const char*> cases[] = {
        {"本・支店コード", "施設コード"},
        {"支店名", "施設名"},
        {"本・支店から支店へ", "施設から施設へ"},
        {"本店", "本店"},
        {"部門", "部門"},
        {"", ""},
    };
    for (const auto& [caption, expected] : cases) {
        EXPECT_EQ(MedicalLabelText(caption), expected) << caption;
    }
}

// The text after the first bar is shown; with no bar the whole hint is shown, and a bar at the end
// leaves nothing.
TEST(DialogTextsTest, HintAreaShowsTheLongPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"コード|オペレーターのコードを入力します", "オペレーターのコードを入力します"},
        {"a|b|c", "b|c"},
        {"全体のヒント", "全体のヒント"},
        {"短い|", ""},
        {"", ""},
    };
    for (const auto& [hint, expected] : cases) EXPECT_EQ(HintAreaText(hint), expected) << hint;
}

TEST(GridColorsTest, RowsAlternateExceptInModeOne) {
    TSysDefRec s;
    s.ColHeaderColor = 0x111111;
    s.ClientColor = 0x222222;
    s.ClientColor1 = 0x333333;
    s.ClientColor2 = 0x444444;
    s.ActiveColor = 0x555555;

    // Mode 1 uses ClientColor for both row kinds; every other mode tried alternates ClientColor1
    // and ClientColor2.
    const TGridColors one = GridColors(s, 1, false);
    EXPECT_EQ(one.backColor, 0x222222);
    EXPECT_EQ(one.oddRowBackColor, 0x222222);
    for (int mode : {0, 2, -1}) {
        const TGridColors c = GridColors(s, mode, false);
        EXPECT_EQ(c.backColor, 0x333333) << mode;
        EXPECT_EQ(c.oddRowBackColor, 0x444444) << mode;
    }
    for (int mode : {0, 1}) {
        const TGridColors c = GridColors(s, mode, false);
        EXPECT_EQ(c.fixedBackColor, 0x111111);
        EXPECT_EQ(c.focusBorderColor, 0x555555);
        // The border and disabled colours are a fixed grey whatever the settings hold.
        EXPECT_EQ(c.fixedBorderColor, 0x808080);
        EXPECT_EQ(c.borderColor, 0x808080);
        EXPECT_EQ(c.disabledColor, 0x808080);
        EXPECT_TRUE(IsSystemColor(c.voidAreaColor));
        EXPECT_EQ(SystemColorIndex(c.voidAreaColor), 17);  // grey text
    }
    EXPECT_EQ(GridColors(s, 0, false).thruBorderColor, 0x008000);
    // Only the last argument changes thruBorderColor.
    EXPECT_EQ(GridColors(s, 0, true).thruBorderColor, 0x246BFF);
}

TEST(GridColorsTest, WindowsColourValuesKeepBlueInTheHighByte) {
    // The value reads as 0xBBGGRR, so red is the low byte FF and blue the high byte 24.
    const TRgb c = ColorRgb(0x246BFF);
    EXPECT_EQ(c.red, 0xFF);
    EXPECT_EQ(c.green, 0x6B);
    EXPECT_EQ(c.blue, 0x24);
    EXPECT_FALSE(IsSystemColor(0x00FFFFFF));
}

}  // namespace
}  // namespace rendo::test
