/*
 * Tests three period-panel models. The sixteen-cell panel has three month cells and a "・" marker
 * cell per quarter, then a closing cell; the twelve-cell panel has months only; the last panel
 * shows four quarters or two halves. SetupPeriod lays out the cells from a year's closing day,
 * first and last day, and the day bookkeeping starts. After that, the setters, the mouse and the
 * keys choose a span of cells Stno..Edno, and onCommit fires when a choice is committed. The
 * helpers turn a model into labels, enabled marks and slot numbers, so each layout can be compared
 * whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/CalendarTestUtil.h"
#include "controls/KikanPanel12Model.h"
#include "controls/KikanPanel16Model.h"
#include "controls/KikanPanel4Model.h"

namespace rendo {
namespace {

using test::D;

// The fields go in this order: closing day, first and last day of the year, then the day
// bookkeeping starts. A start later than the year's first day disables the months before it.
KikanYear Year(int closing, Date start, Date end, Date range) {
    return KikanYear{closing, start, end, range};
}

const KikanYear kCalendar = Year(99, D(2024, 1, 1), D(2024, 12, 31), D(2024, 1, 1));
const KikanYear kAprilMarch = Year(99, D(2023, 4, 1), D(2024, 3, 31), D(2023, 4, 1));
const KikanYear kSixMonths = Year(99, D(2024, 1, 1), D(2024, 6, 30), D(2024, 1, 1));
// Bookkeeping starts in the fifth accounting month (August).
const KikanYear kFifthMonthStart = Year(99, D(2023, 4, 1), D(2024, 3, 31), D(2023, 8, 1));

std::vector<std::string> Labels(const KikanPanelModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.CellCount(); ++i) out.push_back(m.Cell(i).label);
    return out;
}

// One character per cell: 1 enabled, 0 disabled, - hidden.
std::string Enabled(const KikanPanelModel& m) {
    std::string out;
    for (int i = 0; i < m.CellCount(); ++i) {
        out += !m.Cell(i).visible ? '-' : m.Cell(i).enabled ? '1' : '0';
    }
    return out;
}

// SlotOfCell gives a cell's position in the sixteen-slot layout, or -1 for a cell with none. The
// quarter panel's cells map to slots 3, 7, 11 and 15 this way.
std::vector<int> Slots(const KikanPanelModel& m) {
    std::vector<int> out;
    for (int i = 0; i < m.CellCount(); ++i) out.push_back(m.SlotOfCell(i));
    return out;
}

// In a full year each of the sixteen cells maps to the slot of its own number.
const std::vector<int> kIdentitySlots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct ShapeCase {
    const char* name;
    KikanYear year;
    bool kessan;
    std::vector<std::string> labels;
    std::string enabled;
    std::vector<int> slots;
    int firstCell, lastCell, lastNo;
    int stno, edno;
};

// In a short year the closing cell moves up to follow the last month, here to cell 7, but keeps
// slot 15; the cells after it are blank, disabled and have no slot. With bookkeeping starting in
// August, label "8" sits at cell 5, so cells 0 to 4 are disabled and FirstCell and Stno are 5.
// With the closing cell off, LastNo keeps that cell's number while LastCell and Edno step back
// one.
TEST(KikanPanel16Test, YearShapes) {
    const ShapeCase cases[] = {
        {"calendar year",
         kCalendar,
         true,
         {"1", "2", "3", "・", "4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "決"},
         "1111111111111111",
         kIdentitySlots,
         0,
         15,
         15,
         0,
         15},
        {"April to March",
         kAprilMarch,
         true,
         {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", "決"},
         "1111111111111111",
         kIdentitySlots,
         0,
         15,
         15,
         0,
         15},
        // Months end on the 20th: the month from 21 March is April's.
        {"closing day 20",
         Year(20, D(2023, 3, 21), D(2024, 3, 20), D(2023, 3, 21)),
         true,
         {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", "決"},
         "1111111111111111",
         kIdentitySlots,
         0,
         15,
         15,
         0,
         15},
        {"six-month first year",
         kSixMonths,
         true,
         {"1", "2", "3", "・", "4", "5", "6", "決", "", "", "", "", "", "", "", ""},
         "1111111100000000",
         {0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1},
         0,
         7,
         7,
         0,
         7},
        {"start in the fifth month",
         kFifthMonthStart,
         true,
         {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", "決"},
         "0000011111111111",
         kIdentitySlots,
         5,
         15,
         15,
         5,
         15},
        {"closing cell off",
         kCalendar,
         false,
         {"1", "2", "3", "・", "4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", ""},
         "1111111111111110",
         kIdentitySlots,
         0,
         14,
         15,
         0,
         14},
        {"six months, closing cell off",
         kSixMonths,
         false,
         {"1", "2", "3", "・", "4", "5", "6", "", "", "", "", "", "", "", "", ""},
         "1111111000000000",
         {0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1},
         0,
         6,
         7,
         0,
         6},
        // Fifteen accounting months have no cells beyond the sixteenth.
        {"longer than twelve months",
         Year(99, D(2023, 1, 1), D(2024, 3, 31), D(2023, 1, 1)),
         true,
         {"1", "2", "3", "・", "4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "決"},
         "1111111111111111",
         kIdentitySlots,
         0,
         15,
         15,
         0,
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KikanPanel16Model m;
        m.SetKessan(c.kessan);
        m.SetupPeriod(c.year);
        EXPECT_EQ(Labels(m), c.labels);
        EXPECT_EQ(Enabled(m), c.enabled);
        EXPECT_EQ(Slots(m), c.slots);
        EXPECT_EQ(m.FirstCell(), c.firstCell);
        EXPECT_EQ(m.LastCell(), c.lastCell);
        EXPECT_EQ(m.LastNo(), c.lastNo);
        EXPECT_EQ(m.Stno(), c.stno);
        EXPECT_EQ(m.Edno(), c.edno);
    }
}

// Calling SetKessan after setup relabels the closing cell in place, enables or disables it, and
// moves LastCell. LastNo and the cell's slot stay as they were.
TEST(KikanPanel16Test, SwitchingTheClosingCellAfterSetup) {
    KikanPanel16Model m;
    m.SetupPeriod(kSixMonths);
    m.SetKessan(false);
    EXPECT_EQ(m.Cell(7).label, "");
    EXPECT_FALSE(m.Cell(7).enabled);
    EXPECT_EQ(m.LastCell(), 6);
    EXPECT_EQ(m.LastNo(), 7);
    EXPECT_EQ(m.SlotOfCell(7), 15);
    m.SetKessan(true);
    EXPECT_EQ(m.Cell(7).label, "決");
    EXPECT_TRUE(m.Cell(7).enabled);
    EXPECT_EQ(m.LastCell(), 7);
}

// Of the closing days tried, 99 and 1 to 28 pass silently, while 0, 29, 31 and -1 call onBeep
// during setup.
TEST(KikanPanel16Test, BeepsOnlyForAnInvalidClosingDay) {
    const struct {
        int closing;
        bool beeps;
    } cases[] = {{99, false}, {1, false}, {28, false}, {0, true},
                 {29, true},  {31, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        KikanPanel16Model m;
        bool beeped = false;
        m.onBeep = [&] { beeped = true; };
        KikanYear y = kCalendar;
        y.closingDay = c.closing;
        m.SetupPeriod(y);
        EXPECT_EQ(beeped, c.beeps);
    }
}

TEST(KikanPanel16Test, PropertySetters) {
    KikanPanel16Model m;
    m.SetupPeriod(kCalendar);
    // An end past the last cell is pulled back to it, so 20 becomes 15.
    m.SetEdno(20);
    EXPECT_EQ(m.Edno(), 15);

    // The closing cell cannot be chosen, yet LastNo is still a valid end.
    m.SetKessan(false);
    m.SetEdno(15);
    EXPECT_EQ(m.Edno(), 15);

    m.SetupPeriod(kSixMonths);
    // In the six-month year cell 7 is the closing cell, so EndMonthNo reports its slot, 15. An
    // Edno of 12 falls among the blank cells and is pulled back to 7.
    m.SetEdno(7);
    EXPECT_EQ(m.EndMonthNo(), 15);
    m.SetEdno(12);
    EXPECT_EQ(m.Edno(), 7);
    m.SetStno(-1);
    EXPECT_EQ(m.StartMonthNo(), -1);
    m.SetStno(4);
    EXPECT_EQ(m.StartMonthNo(), 4);

    // Turning KikanMove off collapses the span onto its start, giving 4..4.
    m.SetKikanMove(false);
    EXPECT_EQ(m.Stno(), 4);
    EXPECT_EQ(m.Edno(), 4);
    // Without KikanMove a new setup starts with a one-cell span.
    m.SetupPeriod(kAprilMarch);
    EXPECT_EQ(m.Stno(), 0);
    EXPECT_EQ(m.Edno(), 0);
}

TEST(KikanPanel16Test, CellGeometry) {
    KikanPanel16Model m;
    // SnappedWidth keeps 248 and turns 242 into 232.
    EXPECT_EQ(m.SnappedWidth(248), 248);
    EXPECT_EQ(m.SnappedWidth(242), 232);
    // Before the width snaps the first cells take one spare pixel each.
    m.SetSize(250, 22);
    const struct {
        int x;
        int cell;
    } cases[] = {{3, -1},
                 {4, 0},
                 {19, 0},
                 {20, 1},
                 {35, 1},
                 {36, 2},
                 {50, 2},
                 {51, 3},
                 {4 + 16 + 16 + 15 * 13 - 1, 14},
                 {4 + 16 + 16 + 15 * 13, 15},
                 {245, 15},
                 {246, -1}};
    // At width 250, with cells from x = 4, cells 0 and 1 are 16 pixels wide (4–19 and 20–35) and
    // the rest are 15 wide from 36. So cell 15 starts at 4+16+16+15*13 = 231 and ends at 245, and
    // x = 3 and x = 246 hit no cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(m.CellAt(c.x, 10), c.cell);
    }
    // y = 2 and y = 19 fall outside the cells, while y = 18 is still inside.
    EXPECT_EQ(m.CellAt(10, 2), -1);
    EXPECT_EQ(m.CellAt(10, 19), -1);
    EXPECT_EQ(m.CellAt(10, 18), 0);
}

// A panel of 248 × 22 pixels: cells 15 wide from x = 4.
class PanelFixture : public ::testing::Test {
protected:
    void Build(const KikanYear& year) {
        m.SetSize(248, 22);
        m.SetupPeriod(year);
        m.onCommit = [this] { ++commits; };
        m.FocusIn();
    }
    // At width 248 every cell is 15 pixels wide from x = 4, so X points to the eighth pixel of a
    // cell, clear of both edges.
    static int X(int cell) { return 4 + cell * 15 + 7; }
    void Press(int cell, PanelButton b = PanelButton::Left) { m.MousePress(X(cell), 10, b); }
    void Move(int cell) { m.MouseMove(X(cell), 10); }
    void Release(int cell, PanelButton b = PanelButton::Left) { m.MouseRelease(X(cell), 10, b); }
    void Click(int cell) {
        Press(cell);
        Release(cell);
    }

    KikanPanel16Model m;
    int commits = 0;
};

TEST_F(PanelFixture, DragChoosesTheSpanEitherWay) {
    Build(kCalendar);
    Press(2);
    Move(5);
    EXPECT_TRUE(m.Dragging());
    // While dragging the span shown is the dragged one, not Stno..Edno.
    EXPECT_EQ(m.ShadeOf(1, true), CellShade::Plain);
    EXPECT_EQ(m.ShadeOf(5, true), CellShade::Span);
    EXPECT_EQ(m.ShadeOf(6, true), CellShade::Plain);
    EXPECT_EQ(commits, 0);
    Release(5);
    EXPECT_EQ(m.Stno(), 2);
    EXPECT_EQ(m.Edno(), 5);
    EXPECT_EQ(commits, 1);

    // A drag from a later cell back to an earlier one still stores the lower cell as Stno and the
    // higher as Edno.
    Press(9);
    Move(6);
    Release(6);
    EXPECT_EQ(m.Stno(), 6);
    EXPECT_EQ(m.Edno(), 9);
}

TEST_F(PanelFixture, DragStopsAtDisabledCells) {
    Build(kSixMonths);
    // Moving onto a disabled cell does not widen the drag, so the span stays at the pressed cell.
    Press(5);
    Move(10);  // beyond the year
    Release(10);
    EXPECT_EQ(m.Stno(), 5);
    EXPECT_EQ(m.Edno(), 5);
}

TEST_F(PanelFixture, WithoutKikanMoveADragChoosesThePressedCell) {
    Build(kCalendar);
    m.SetKikanMove(false);
    Press(3);
    Move(8);
    Release(8);
    EXPECT_EQ(m.Stno(), 3);
    EXPECT_EQ(m.Edno(), 3);
}

// A press on a disabled cell, whether before the range start or past a short year, changes nothing
// and commits nothing. So does a press with a button other than the left.
TEST_F(PanelFixture, PressesThatChooseNothing) {
    const struct {
        const char* name;
        KikanYear year;
        int cell;
        PanelButton button;
    } cases[] = {
        {"before the range start", kFifthMonthStart, 2, PanelButton::Left},
        {"beyond a short year", kSixMonths, 9, PanelButton::Left},
        {"right button", kCalendar, 4, PanelButton::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commits = 0;
        Build(c.year);
        const int stno = m.Stno();
        const int edno = m.Edno();
        Press(c.cell, c.button);
        Release(c.cell, c.button);
        EXPECT_EQ(m.Stno(), stno);
        EXPECT_EQ(m.Edno(), edno);
        EXPECT_EQ(commits, 0);
    }
}

TEST_F(PanelFixture, NoDragWithoutFocus) {
    Build(kCalendar);
    m.FocusOut();
    // After FocusOut a press still picks its cell, but moving does not widen the span, so it stays
    // 2..2.
    Press(2);
    Move(6);
    Release(6);
    EXPECT_EQ(m.Stno(), 2);
    EXPECT_EQ(m.Edno(), 2);
}

TEST_F(PanelFixture, FixedStartMovesOnlyTheEnd) {
    // As the wizard uses it: one-cell choices, the start at the data's start.
    for (const bool kikanMove : {false, true}) {
        SCOPED_TRACE(kikanMove);
        m.SetStartFixed(false);
        Build(kFifthMonthStart);
        m.SetKikanMove(kikanMove);
        m.SetStno(5);
        m.SetEdno(15);
        // The case's start is fixed only after its span is set. With the start fixed, a click
        // moves only the end, and a click on the start itself gives a one-cell span.
        m.SetStartFixed(true);
        Click(9);
        EXPECT_EQ(m.Stno(), 5);
        EXPECT_EQ(m.Edno(), 9);
        // The span runs from the start while the button is down.
        Press(12);
        // Cell 6 lies between the fixed start 5 and the pressed cell 12, so it shades as span
        // while the button is still down, before any release.
        EXPECT_EQ(m.ShadeOf(6, true), CellShade::Span);
        Release(12);
        EXPECT_EQ(m.Edno(), 12);
        Click(5);
        EXPECT_EQ(m.Stno(), 5);
        EXPECT_EQ(m.Edno(), 5);
        // A dragged pointer moves the end only with KikanMove.
        Press(13);
        Move(7);
        Release(7);
        EXPECT_EQ(m.Stno(), 5);
        EXPECT_EQ(m.Edno(), kikanMove ? 7 : 13);
    }
}

TEST_F(PanelFixture, FixedStartFollowsTheStartSetter) {
    Build(kCalendar);
    m.SetStartFixed(true);
    m.SetStno(4);
    Click(2);  // before the start: the span is the start alone
    EXPECT_EQ(m.Stno(), 4);
    EXPECT_EQ(m.Edno(), 4);
    // Once the start is no longer fixed, a click sets the start again.
    m.SetStartFixed(false);
    Click(2);
    EXPECT_EQ(m.Stno(), 2);
}

struct KeyStep {
    PanelKey key;
    bool shift;
};

// Each case sets a span, then presses keys that must be handled without a commit. It ends with
// Enter, which commits once, passes the focus on and puts the span in order.
struct KeyCase {
    const char* name;
    KikanYear year;
    bool kessan;
    bool kikanMove;
    bool fixed;
    int stno, edno;  // set before the keys
    std::vector<KeyStep> keys;
    int pendingStno, pendingEdno;  // after the keys
    int stno2, edno2;              // after Enter
};

constexpr PanelKey L = PanelKey::Left;
constexpr PanelKey R = PanelKey::Right;
constexpr PanelKey Home = PanelKey::Home;
constexpr PanelKey End = PanelKey::End;

TEST_F(PanelFixture, KeyChoices) {
    // Without shift, an arrow moves a one-cell span. With shift and KikanMove it moves only Edno,
    // which may drop below Stno until the choice is committed. With a fixed start the keys move
    // the end from where it stands, kept between the start and the last enabled cell, and shifted
    // Home brings the end back to the start.
    const KeyCase cases[] = {
        {"right moves the single cell",
         kCalendar,
         true,
         false,
         false,
         0,
         0,
         {{R, false}, {R, false}, {R, false}},
         3,
         3,
         3,
         3},
        {"left stops at the range start",
         kFifthMonthStart,
         true,
         false,
         false,
         6,
         6,
         {{L, false}, {L, false}, {L, false}},
         5,
         5,
         5,
         5},
        {"right stops at the last cell",
         kSixMonths,
         true,
         false,
         false,
         6,
         6,
         {{R, false}, {R, false}, {R, false}},
         7,
         7,
         7,
         7},
        {"right stops before a closing cell that is off",
         kSixMonths,
         false,
         false,
         false,
         5,
         5,
         {{R, false}, {R, false}},
         6,
         6,
         6,
         6},
        {"shift widens the span",
         kCalendar,
         true,
         true,
         false,
         8,
         8,
         {{R, true}, {R, true}},
         8,
         10,
         8,
         10},
        // Edno stands below Stno until the choice is committed.
        {"shift left", kCalendar, true, true, false, 8, 8, {{L, true}, {L, true}}, 8, 6, 6, 8},
        {"shift without KikanMove is a plain arrow",
         kCalendar,
         true,
         false,
         false,
         8,
         8,
         {{L, true}, {L, true}},
         6,
         6,
         6,
         6},
        {"end", kFifthMonthStart, true, false, false, 9, 9, {{End, false}}, 15, 15, 15, 15},
        {"home", kFifthMonthStart, true, false, false, 9, 9, {{Home, false}}, 5, 5, 5, 5},
        {"shift end widens to the last cell",
         kCalendar,
         true,
         true,
         false,
         4,
         4,
         {{End, true}},
         4,
         15,
         4,
         15},
        // The wizard: the start stays, the end moves from where it stands.
        {"fixed start",
         kFifthMonthStart,
         true,
         false,
         true,
         5,
         15,
         {{L, false}, {L, false}},
         5,
         13,
         5,
         13},
        {"fixed start, end never below it",
         kFifthMonthStart,
         true,
         false,
         true,
         5,
         6,
         {{L, false}, {L, false}, {L, true}},
         5,
         5,
         5,
         5},
        {"fixed start, end never beyond the last cell",
         kSixMonths,
         true,
         false,
         true,
         0,
         6,
         {{R, false}, {R, false}, {R, false}},
         0,
         7,
         0,
         7},
        {"fixed start, closing cell off",
         kCalendar,
         false,
         false,
         true,
         0,
         3,
         {{End, false}},
         0,
         14,
         0,
         14},
        {"fixed start, home",
         kFifthMonthStart,
         true,
         true,
         true,
         5,
         12,
         {{Home, true}},
         5,
         5,
         5,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commits = 0;
        // Fixed start and KikanMove are reset before Build so a case does not inherit them from
        // the previous one. The case's own settings are applied only after setup, and its fixed
        // start only after its span is set.
        m.SetStartFixed(false);
        m.SetKikanMove(true);
        m.SetKessan(c.kessan);
        Build(c.year);
        m.SetKikanMove(c.kikanMove);
        m.SetStno(c.stno);
        m.SetEdno(c.edno);
        m.SetStartFixed(c.fixed);
        for (const KeyStep& k : c.keys) EXPECT_EQ(m.KeyPress(k.key, k.shift), KeyOutcome::Handled);
        // KbdMouse marks a key choice that is still pending, and Enter clears it as it commits.
        EXPECT_TRUE(m.KbdMouse());
        EXPECT_EQ(m.Stno(), c.pendingStno);
        EXPECT_EQ(m.Edno(), c.pendingEdno);
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(m.KeyPress(PanelKey::Enter, false), KeyOutcome::FocusNext);
        EXPECT_FALSE(m.KbdMouse());
        EXPECT_EQ(m.Stno(), c.stno2);
        EXPECT_EQ(m.Edno(), c.edno2);
        EXPECT_EQ(commits, 1);
    }
}

TEST_F(PanelFixture, ShiftReleaseOrdersTheSpanWithoutCommitting) {
    Build(kCalendar);
    m.SetStno(8);
    m.SetEdno(8);
    m.KeyPress(L, true);
    m.KeyPress(L, true);
    // The span 8..6 is put in order as 6..8, but the choice stays pending and onCommit does not
    // fire.
    m.ShiftReleased();
    EXPECT_EQ(m.Stno(), 6);
    EXPECT_EQ(m.Edno(), 8);
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(m.KbdMouse());
}

TEST_F(PanelFixture, LosingTheFocusCommitsAPendingKeyChoice) {
    Build(kCalendar);
    // FocusOut commits only a pending key choice. This first FocusOut comes before any key and
    // commits nothing.
    m.FocusOut();
    EXPECT_EQ(commits, 0);
    m.FocusIn();
    m.KeyPress(R, false);
    m.FocusOut();
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(m.KbdMouse());
    EXPECT_EQ(m.Edno(), 1);
    // Gaining the focus forgets a pending choice: leaving then commits nothing.
    m.SetKbdMouse(true);
    m.FocusIn();
    m.FocusOut();
    EXPECT_EQ(commits, 1);
}

TEST_F(PanelFixture, KeysThatLeaveTheChoiceAlone) {
    Build(kCalendar);
    m.SetStno(3);
    m.SetEdno(9);
    // Up passes the focus back, and Down and other keys are left to the caller. None of them moves
    // the span or starts a pending choice.
    EXPECT_EQ(m.KeyPress(PanelKey::Up, false), KeyOutcome::FocusPrevious);
    EXPECT_EQ(m.KeyPress(PanelKey::Down, false), KeyOutcome::NotHandled);
    EXPECT_EQ(m.KeyPress(PanelKey::Other, false), KeyOutcome::NotHandled);
    EXPECT_EQ(m.Stno(), 3);
    EXPECT_EQ(m.Edno(), 9);
    EXPECT_FALSE(m.KbdMouse());
    EXPECT_EQ(commits, 0);
}

TEST_F(PanelFixture, Shades) {
    Build(kCalendar);
    m.SetStno(4);
    m.SetEdno(6);
    m.SetKakuteiMode(true);
    m.SetKakuteiMNo(5);
    const struct {
        int cell;
        bool enabled;
        CellShade shade;
    } cases[] = {{0, true, CellShade::Confirmed},     {3, true, CellShade::Confirmed},
                 {4, true, CellShade::Span},          {6, true, CellShade::Span},
                 {7, true, CellShade::Plain},         {4, false, CellShade::InactiveSpan},
                 {0, false, CellShade::InactivePlain}};
    // Inside Stno..Edno the span shade wins. Cells 0 and 3 before the span show Confirmed, cell 7
    // after it is Plain, and a disabled cell gets the inactive form of its shade.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(m.ShadeOf(c.cell, c.enabled), c.shade);
    }
}

TEST(KikanPanel12Test, YearShapes) {
    const struct {
        const char* name;
        KikanYear year;
        std::vector<std::string> labels;
        std::string enabled;
        int firstCell, lastCell;
    } cases[] = {
        {"April to March",
         kAprilMarch,
         {"4", "5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3"},
         "111111111111",
         0,
         11},
        {"six months",
         kSixMonths,
         {"1", "2", "3", "4", "5", "6", "", "", "", "", "", ""},
         "111111000000",
         0,
         5},
        {"start in the fifth month",
         kFifthMonthStart,
         {"4", "5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3"},
         "000011111111",
         4,
         11},
    };
    // The twelve-cell panel has neither quarter markers nor a closing cell, and setup chooses the
    // whole enabled range, from FirstCell to LastCell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KikanPanel12Model m;
        m.SetupPeriod(c.year);
        EXPECT_EQ(Labels(m), c.labels);
        EXPECT_EQ(Enabled(m), c.enabled);
        EXPECT_EQ(m.FirstCell(), c.firstCell);
        EXPECT_EQ(m.LastCell(), c.lastCell);
        EXPECT_EQ(m.Stno(), c.firstCell);
        EXPECT_EQ(m.Edno(), c.lastCell);
    }
    KikanPanel12Model m;
    m.SetupPeriod(kCalendar);
    m.SetStno(3);
    m.SetEdno(11);
    // StMonNo and EdMonNo turn twelve-panel cells into sixteen-slot numbers. The values match
    // adding one marker slot for every three months before the cell: cell 3 gives 3 + 1 = 4, and
    // cell 11 gives 11 + 3 = 14.
    EXPECT_EQ(m.StMonNo(), 4);
    EXPECT_EQ(m.EdMonNo(), 14);
}

TEST(KikanPanel4Test, QuartersAndHalves) {
    const struct {
        const char* name;
        KikanYear year;
        int buttons;
        std::vector<std::string> labels;
        std::string enabled;
        std::vector<int> slots;
        int stno, edno;
    } cases[] = {
        {"quarters", kAprilMarch, 4, {"1", "2", "3", "4"}, "1111", {3, 7, 11, 15}, 0, 3},
        {"quarters from the fifth month",
         kFifthMonthStart,
         4,
         {"1", "2", "3", "4"},
         "0111",
         {3, 7, 11, 15},
         1,
         3},
        {"quarters of six months",
         kSixMonths,
         4,
         {"1", "2", "3", "4"},
         "1100",
         {3, 7, 11, 15},
         0,
         1},
        {"halves", kAprilMarch, 2, {"上", "下", "", ""}, "11--", {7, 15, -1, -1}, 0, 1},
        {"halves of six months",
         kSixMonths,
         2,
         {"上", "下", "", ""},
         "10--",
         {7, 15, -1, -1},
         0,
         0},
    };
    // A part whose months all lie before the range start, or after a short year's end, is
    // disabled, and setup spans the enabled parts. With bookkeeping starting in August, the first
    // quarter is off and Stno is 1. In the six-month year the second half is disabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KikanPanel4Model m;
        m.SetBtnCnt(c.buttons);
        m.SetupPeriod(c.year);
        EXPECT_EQ(Labels(m), c.labels);
        EXPECT_EQ(Enabled(m), c.enabled);
        EXPECT_EQ(Slots(m), c.slots);
        EXPECT_EQ(m.Stno(), c.stno);
        EXPECT_EQ(m.Edno(), c.edno);
    }
}

TEST(KikanPanel4Test, OnlyTwoOrFourButtons) {
    KikanPanel4Model m;
    EXPECT_EQ(m.Edno(), 3);
    // Each count tried other than 2 falls back to 4, and a new model starts with Edno 3, the last
    // of four quarters.
    for (const int n : {0, 1, 3, 5}) {
        m.SetBtnCnt(n);
        EXPECT_EQ(m.BtnCnt(), 4);
    }
    m.SetBtnCnt(2);
    EXPECT_EQ(m.BtnCnt(), 2);
    // Two cells share the whole width.
    m.SetSize(80, 22);
    // At width 80 the two halves share the width, so x = 70 lands in the second, and the unused
    // third cell has no width.
    EXPECT_EQ(m.CellAt(70, 10), 1);
    EXPECT_EQ(m.CellRect(2).width, 0);
}

TEST(KikanPanel4Test, NoConfirmedColours) {
    KikanPanel4Model m;
    m.SetKikanMove(false);
    m.SetKakuteiMode(true);
    m.SetKakuteiMNo(4);
    // Kakutei settings leave a quarter cell Plain.
    EXPECT_EQ(m.ShadeOf(2, true), CellShade::Plain);
}

}  // namespace
}  // namespace rendo
