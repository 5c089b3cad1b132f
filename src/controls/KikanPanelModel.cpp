/*
 * Holds a period panel's selection state and turns pointer, key and focus events into a chosen
 * span. stno_ and edno_ hold the committed span, while anchor_ and moving_ hold the span under
 * construction. SyncEnds keeps the two equal whenever no drag runs. A press starts a drag, moves
 * extend it and the release commits it. Arrow keys move the span directly and leave a pending
 * choice, which Enter or the loss of focus commits, raising onCommit.
 */
#include "controls/KikanPanelModel.h"

#include <algorithm>
#include <ctime>

#include "calendar/MonthArithmetic.h"
#include "platform/LocalTime.h"

namespace rendo {

namespace {

constexpr int kBevelX = 4;
constexpr int kBevelY = 3;

}  // namespace

// Only the cells are made here. LayOutYear is virtual, and a base constructor cannot reach a
// derived override, so each derived constructor calls SetupPeriod itself.
KikanPanelModel::KikanPanelModel(int cellCount) : cells_(cellCount) {}

void KikanPanelModel::SetupPeriod(const KikanYear& year) {
    year_ = year;
    // An invalid closing day only beeps; the year is laid out anyway.
    if (!IsValidClosingDay(year.closingDay) && onBeep) onBeep();
    LayOutYear();
    stno_ = firstCell_;
    // Without KikanMove the span is a single cell, the first selectable one.
    edno_ = kikanMove_ ? lastCell_ : firstCell_;
    fixedStart_ = stno_;
    // Any drag or press in progress is dropped, since the old cells no longer apply.
    dragging_ = false;
    pressed_ = false;
    anchor_ = stno_;
    moving_ = edno_;
}

int KikanPanelModel::SlotOfCell(int index) const {
    if (index < 0 || index >= CellCount()) return -1;
    return cells_[index].slot;
}

int KikanPanelModel::MonthNoOf(int cell) const {
    // Out of range the cell number itself comes back, not −1 as from SlotOfCell.
    if (cell < 0 || cell >= CellCount()) return cell;
    return cells_[cell].slot;
}

void KikanPanelModel::SetStno(int value) {
    if (value == stno_) return;
    stno_ = value;
    // While the start is fixed, setting Stno moves the fixed start with it.
    if (startFixed_) fixedStart_ = value;
    SyncEnds();
}

void KikanPanelModel::SetEdno(int value) {
    // Only the upper bound is applied; a negative value is stored as given.
    value = std::min(value, lastNo_);
    if (value == edno_) return;
    edno_ = value;
    SyncEnds();
}

void KikanPanelModel::SetKikanMove(bool value) {
    if (value == kikanMove_) return;
    kikanMove_ = value;
    if (!value) {
        edno_ = stno_;
        SyncEnds();
    }
}

void KikanPanelModel::SetStartFixed(bool value) {
    if (value == startFixed_) return;
    startFixed_ = value;
    if (value) fixedStart_ = stno_;
    SyncEnds();
}

// A value set from outside is where the next key choice starts from.
void KikanPanelModel::SyncEnds() {
    // During a drag the span under construction is left alone; the release commits it.
    if (dragging_) return;
    anchor_ = stno_;
    moving_ = edno_;
}

int KikanPanelModel::Lowest() const {
    // The lowest cell a choice may reach: the fixed start when it lies above the first selectable
    // cell.
    return startFixed_ ? std::max(firstCell_, fixedStart_) : firstCell_;
}

bool KikanPanelModel::Selectable(int cell) const {
    return cell >= 0 && cell < CellCount() && cells_[cell].visible && cells_[cell].enabled;
}

CellShade KikanPanelModel::ShadeOf(int cell, bool panelEnabled) const {
    const int a = dragging_ ? anchor_ : stno_;
    const int b = dragging_ ? moving_ : edno_;
    // The ends may stand in either order, so the span runs from the smaller to the larger.
    const bool inSpan = std::min(a, b) <= cell && cell <= std::max(a, b);
    if (!panelEnabled) return inSpan ? CellShade::InactiveSpan : CellShade::InactivePlain;
    if (inSpan) return CellShade::Span;
    // Cells before KakuteiMNo take the confirmed shade, so a KakuteiMNo of 3 marks cells 0 to 2; a
    // span shade wins over it.
    if (kakuteiMode_ && confirmedColours_ && cell <= kakuteiMNo_ - 1) return CellShade::Confirmed;
    return CellShade::Plain;
}

void KikanPanelModel::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
}

int KikanPanelModel::SnappedWidth(int width) const {
    const int n = LaidOutCells();
    // E.g. twelve cells and a width of 205: (205 − 8) / 12 = 16 per cell, so the panel snaps to 12
    // × 16 + 8 = 200.
    const int w = std::max(0, (width - 2 * kBevelX) / n);
    return n * w + 2 * kBevelX;
}

PanelRect KikanPanelModel::CellRect(int cell) const {
    const int n = LaidOutCells();
    if (cell < 0 || cell >= n || !cells_[cell].visible) return {};
    const int w = std::max(0, (width_ - 2 * kBevelX) / n);
    // Until the width snaps, the leading cells take the spare pixels.
    const int spare = std::max(0, width_ - n * w - 2 * kBevelX);
    PanelRect r;
    // The same example before the snap: spare = 205 − 192 − 8 = 5, so cells 0..4 are 17 pixels
    // wide and cell 5 starts at x = 4 + 80 + 5 = 89.
    r.x = kBevelX + cell * w + std::min(cell, spare);
    r.y = kBevelY;
    r.width = w + (cell < spare ? 1 : 0);
    r.height = std::max(0, height_ - 2 * kBevelY);
    return r;
}

int KikanPanelModel::CellAt(int x, int y) const {
    for (int i = 0; i < CellCount(); ++i) {
        if (cells_[i].visible && CellRect(i).Contains(x, y)) return i;
    }
    return -1;
}

void KikanPanelModel::MousePress(int x, int y, PanelButton button) {
    if (button != PanelButton::Left) return;
    const int t = CellAt(x, y);
    // A disabled cell takes no clicks at all.
    if (!Selectable(t)) return;
    pressed_ = true;
    // A press beyond the last selectable cell starts no drag; the release then commits the current
    // span unchanged.
    if (t > lastCell_) {
        anchor_ = stno_;
        moving_ = edno_;
        return;
    }
    if (startFixed_) {
        anchor_ = fixedStart_;
        // With a fixed start only the end follows the pointer, and it never falls below Lowest.
        moving_ = std::max(t, Lowest());
    } else {
        anchor_ = t;
        moving_ = t;
    }
    dragging_ = true;
}

void KikanPanelModel::MouseMove(int x, int y) {
    // Without KikanMove, or without focus, a drag stays on the pressed cell.
    if (!kikanMove_ || !dragging_ || !focused_) return;
    const int c = CellAt(x, y);
    if (!Selectable(c)) return;
    moving_ = startFixed_ ? std::max(c, Lowest()) : c;
}

void KikanPanelModel::MouseRelease(int /*x*/, int /*y*/, PanelButton button) {
    // A release without a matching press, such as one on a disabled cell, commits nothing.
    if (button != PanelButton::Left || !pressed_) return;
    pressed_ = false;
    dragging_ = false;
    Commit();
}

void KikanPanelModel::MouseDoubleClick(int x, int y, PanelButton button) {
    if (button != PanelButton::Left) return;
    if (Selectable(CellAt(x, y)) && onDoubleClick) onDoubleClick();
}

void KikanPanelModel::Commit() {
    stno_ = std::min(anchor_, moving_);
    edno_ = std::max(anchor_, moving_);
    if (startFixed_) {
        stno_ = fixedStart_;
        // A fixed start overrides whichever end the choice put lowest.
        edno_ = std::max(edno_, fixedStart_);
    }
    if (onCommit) onCommit();
}

void KikanPanelModel::Step(int direction, bool shift) {
    const auto canMove = [&](int from) {
        // Plain moves are bound by the first and last selectable cells, not by Lowest.
        return direction < 0 ? from > firstCell_ : from < lastCell_;
    };
    if (startFixed_) {
        // Only the end moves, between the start and the last cell.
        const int next = moving_ + direction;
        if (next >= Lowest() && next <= lastCell_) moving_ = next;
        anchor_ = fixedStart_;
    } else if (shift && kikanMove_) {
        if (canMove(moving_)) moving_ += direction;
    } else if (canMove(anchor_)) {
        anchor_ += direction;
        moving_ = anchor_;
    }
    // Until the choice is committed Edno may stand below Stno.
    stno_ = anchor_;
    edno_ = moving_;
}

KeyOutcome KikanPanelModel::KeyPress(PanelKey key, bool shift) {
    switch (key) {
        case PanelKey::Left:
        case PanelKey::Right:
            kbdMouse_ = true;
            Step(key == PanelKey::Left ? -1 : 1, shift);
            return KeyOutcome::Handled;
        case PanelKey::Home:
        case PanelKey::End:
            // As the arrow held down until the edge.
            kbdMouse_ = true;
            // CellCount steps are enough to reach the edge from any cell; steps past the edge do
            // nothing.
            for (int i = 0; i < CellCount(); ++i) Step(key == PanelKey::Home ? -1 : 1, shift);
            return KeyOutcome::Handled;
        case PanelKey::Up:
            return KeyOutcome::FocusPrevious;
        case PanelKey::Enter:
            // Enter commits at once, so nothing is left pending for the loss of focus.
            kbdMouse_ = false;
            Commit();
            return KeyOutcome::FocusNext;
        case PanelKey::Down:
        case PanelKey::Other:
            break;
    }
    return KeyOutcome::NotHandled;
}

void KikanPanelModel::ShiftReleased() {
    // Puts the ends in order without Commit: no fixed start is applied and onCommit is not raised.
    const int a = anchor_;
    const int m = moving_;
    stno_ = std::min(a, m);
    edno_ = std::max(a, m);
}

void KikanPanelModel::FocusIn() {
    focused_ = true;
    kbdMouse_ = false;
}

void KikanPanelModel::FocusOut() {
    focused_ = false;
    // Leaving with a pending key choice commits it, raising onCommit.
    if (kbdMouse_) {
        Commit();
        kbdMouse_ = false;
    }
}

KikanYear CurrentCalendarYear() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::LocalTime(now);
    const int year = local.tm_year + 1900;
    KikanYear y;
    y.closingDay = kClosingMonthEnd;
    // A calendar year closed at month end, choosable from its first month.
    y.yearStart = EncodeDate(year, 1, 1);
    y.yearEnd = EncodeDate(year, 12, 31);
    y.rangeStart = y.yearStart;
    return y;
}

int MonthOfYear(int closingDay, Date yearStart, Date date) {
    const int m = MonthsBetween(closingDay, yearStart, date);
    // Dates outside the year count as its last month: a date before the start gives 11, not 0.
    return m < 0 || m > 11 ? 11 : m;
}

}  // namespace rendo
