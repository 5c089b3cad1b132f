// The rules of the period panel family: a row of cells standing for balance
// slots, of which the operator chooses a span of consecutive cells with the
// mouse or the keyboard. The widgets only draw what this model says and
// forward their pointer, key and focus events to it.
//
// Cell numbers (Stno, Edno, LastNo) are what the wizard carries as its start,
// end and last slot; SlotOfCell / StartMonthNo / EndMonthNo give the balance
// slot index a cell stands for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calendar/Date.h"

namespace rendo {

// The fiscal year a panel lays out. A closing day as the company keeps it
// (1..28, or 99 for the month's last day).
struct KikanYear {
    int closingDay = 99;
    Date yearStart = 0;   // KISHU
    Date yearEnd = 0;     // KIMATU
    Date rangeStart = 0;  // KAISI: cells before its month cannot be chosen
};

struct PanelRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const PanelRgb&, const PanelRgb&) = default;
};

struct PanelCell {
    std::string label;  // UTF-8
    bool enabled = true;
    bool visible = true;
    int slot = -1;  // the balance slot index the cell stands for, −1 for none
};

struct PanelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// How a cell is to be coloured; the widget maps it to the panel's colours.
enum class CellShade {
    Plain,         // button face, window text
    Span,          // BackColor, FontColor
    Confirmed,     // KakuteiBackColor, KakuteiFontColor
    InactiveSpan,  // panel disabled: silver, grey text
    InactivePlain  // panel disabled: button face, grey text
};

enum class PanelKey { Left, Right, Home, End, Up, Down, Enter, Other };
enum class PanelButton { Left, Other };

// What the widget does after a key: pass it on, swallow it, or swallow it
// and move the focus.
enum class KeyOutcome { NotHandled, Handled, FocusPrevious, FocusNext };

class KikanPanelModel {
public:
    virtual ~KikanPanelModel() = default;

    // Lays the year out on the cells and sets Stno and Edno (to the first
    // and last selectable cell, or both to the first without KikanMove).
    void SetupPeriod(const KikanYear& year);
    const KikanYear& Year() const { return year_; }

    int CellCount() const { return static_cast<int>(cells_.size()); }
    const PanelCell& Cell(int index) const { return cells_.at(index); }
    int SlotOfCell(int index) const;
    int FirstCell() const { return firstCell_; }
    int LastCell() const { return lastCell_; }
    int LastNo() const { return lastNo_; }

    int Stno() const { return stno_; }
    int Edno() const { return edno_; }
    void SetStno(int value);
    // A value above LastNo is stored as LastNo.
    void SetEdno(int value);
    // The balance slot index of the start and end cells; the plain cell
    // number when it is not a cell.
    int StartMonthNo() const { return MonthNoOf(stno_); }
    int EndMonthNo() const { return MonthNoOf(edno_); }

    // Names the wizard uses: the chosen cells and the cell closing the year.
    int StartSlot() const { return stno_; }
    int EndSlot() const { return edno_; }
    int LastSlot() const { return lastNo_; }

    bool KikanMove() const { return kikanMove_; }
    // false keeps the span to one cell and collapses it to Stno.
    void SetKikanMove(bool value);

    // A fixed start stays where Stno stands (and follows SetStno); every
    // pointer or key choice then moves only the end, which never falls
    // below the start.
    bool StartFixed() const { return startFixed_; }
    void SetStartFixed(bool value);

    // True while a key choice waits for Enter or the loss of focus.
    bool KbdMouse() const { return kbdMouse_; }
    void SetKbdMouse(bool value) { kbdMouse_ = value; }
    bool Dragging() const { return dragging_; }

    bool KakuteiMode() const { return kakuteiMode_; }
    void SetKakuteiMode(bool value) { kakuteiMode_ = value; }
    int KakuteiMNo() const { return kakuteiMNo_; }
    void SetKakuteiMNo(int value) { kakuteiMNo_ = value; }

    PanelRgb BackColor() const { return backColor_; }
    void SetBackColor(PanelRgb value) { backColor_ = value; }
    PanelRgb FontColor() const { return fontColor_; }
    void SetFontColor(PanelRgb value) { fontColor_ = value; }
    PanelRgb KakuteiBackColor() const { return kakuteiBackColor_; }
    void SetKakuteiBackColor(PanelRgb value) { kakuteiBackColor_ = value; }
    PanelRgb KakuteiFontColor() const { return kakuteiFontColor_; }
    void SetKakuteiFontColor(PanelRgb value) { kakuteiFontColor_ = value; }

    CellShade ShadeOf(int cell, bool panelEnabled) const;
    bool Focused() const { return focused_; }

    // Geometry: a bevel of 4 pixels across and 3 down, cells of equal width.
    // SnappedWidth is the width the panel takes for a given one.
    void SetSize(int width, int height);
    int SnappedWidth(int width) const;
    PanelRect CellRect(int cell) const;
    // The cell under a point of the panel, −1 for none.
    int CellAt(int x, int y) const;

    // Pointer and keys, in panel coordinates. A key's shift is Shift alone
    // (no Ctrl, Alt or mouse button).
    void MousePress(int x, int y, PanelButton button);
    void MouseMove(int x, int y);
    void MouseRelease(int x, int y, PanelButton button);
    void MouseDoubleClick(int x, int y, PanelButton button);
    KeyOutcome KeyPress(PanelKey key, bool shift);
    void ShiftReleased();
    void FocusIn();
    void FocusOut();

    // Raised after every committed choice: a release, Enter, or the loss of
    // focus while a key choice waits.
    std::function<void()> onCommit;
    std::function<void()> onDoubleClick;
    // Raised when a setup meets a closing day that is neither 1..28 nor 99.
    std::function<void()> onBeep;

protected:
    explicit KikanPanelModel(int cellCount);

    // Fills cells_, firstCell_, lastCell_ and lastNo_ from year_.
    virtual void LayOutYear() = 0;
    // Cells that share the panel's width (the visible ones).
    virtual int LaidOutCells() const { return CellCount(); }

    std::vector<PanelCell> cells_;
    bool confirmedColours_ = true;
    int firstCell_ = 0;
    int lastCell_ = 0;
    int lastNo_ = 0;

private:
    int MonthNoOf(int cell) const;
    bool Selectable(int cell) const;
    void Commit();
    void Step(int direction, bool shift);
    void SyncEnds();
    int Lowest() const;

    KikanYear year_;
    int stno_ = 0;
    int edno_ = 0;
    int anchor_ = 0;
    int moving_ = 0;
    int fixedStart_ = 0;
    bool dragging_ = false;
    bool pressed_ = false;
    bool kbdMouse_ = false;
    bool kikanMove_ = true;
    bool startFixed_ = false;
    bool focused_ = false;
    bool kakuteiMode_ = false;
    int kakuteiMNo_ = 0;
    PanelRgb backColor_{0, 0, 128};
    PanelRgb fontColor_{255, 255, 255};
    PanelRgb kakuteiBackColor_{255, 128, 64};
    PanelRgb kakuteiFontColor_{255, 255, 255};
    int width_ = 0;
    int height_ = 0;
};

// The calendar year of today, as a new panel starts.
KikanYear CurrentCalendarYear();

// Accounting months from the year start to the date's month, as the twelve-
// and four-cell panels count them: anything outside 0..11 counts as 11.
int MonthOfYear(int closingDay, Date yearStart, Date date);

}  // namespace rendo
