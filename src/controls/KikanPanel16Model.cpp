/*
 * Lays a fiscal year out on sixteen cells, each group of four holding three month cells and a
 * quarter cell, with the cell after the last month closing the year. SetKessan then switches the
 * closing cell in place without laying the year out again.
 */
#include "controls/KikanPanel16Model.h"

#include <algorithm>

#include "calendar/MonthArithmetic.h"
#include "calendar/PeriodSlots.h"

namespace rendo {

namespace {

constexpr int kCells = 16;
constexpr int kLastMonthCell = 14;
constexpr const char* kClosingLabel = "決";
constexpr const char* kQuarterLabel = "・";

}  // namespace

// Month m from the year start goes to cell m + m/3, leaving every fourth cell for a quarter: month
// 5 lands in cell 6, month 11 in cell 14.
int CellOfDate(int closingDay, Date date, Date yearStart) {
    const int m = MonthsBetween(closingDay, yearStart, date);
    if (m < 0 || m > 14) return kCells - 1;
    return m + m / 3;
}

KikanPanel16Model::KikanPanel16Model() : KikanPanelModel(kCells) {
    SetupPeriod(CurrentCalendarYear());
}

void KikanPanel16Model::LayOutYear() {
    const KikanYear& y = Year();
    // A year of more than twelve accounting months has no cells for the
    // extra months: it is shown as twelve, closed at cell 15.
    const int c = std::min(CellOfDate(y.closingDay, y.yearEnd, y.yearStart), kLastMonthCell);
    lastNo_ = c + 1;
    lastCell_ = kessan_ ? lastNo_ : c;
    firstCell_ = std::min(CellOfDate(y.closingDay, y.rangeStart, y.yearStart), kCells - 1);

    for (PanelCell& cell : cells_) cell = PanelCell{};
    // Cells before the range start keep their labels but cannot be chosen.
    for (int j = 0; j < firstCell_; ++j) cells_[j].enabled = false;
    for (int j = 0; j <= lastNo_; ++j) {
        PanelCell& cell = cells_[j];
        if (j == lastNo_) {
            cell.label = kClosingLabel;
            cell.slot = kSlotCount - 1;
        } else if (j % 4 == 3) {
            cell.label = kQuarterLabel;
            cell.slot = j;
        } else {
            // j - j/4 undoes m + m/3: cell 6 is month 5.
            const Date d = ClosingDate(j - j / 4, y.closingDay, y.yearStart);
            cell.label = std::to_string(DecodeDate(d).month);
            cell.slot = j;
        }
    }
    // Without Kessan the closing cell itself is blanked and disabled too, though it keeps its
    // slot.
    for (int j = kessan_ ? lastNo_ + 1 : lastNo_; j < kCells; ++j) {
        cells_[j].enabled = false;
        cells_[j].label.clear();
    }
}

void KikanPanel16Model::SetKessan(bool value) {
    if (value == kessan_) return;
    kessan_ = value;
    if (!value) {
        // lastCell_ stands on the closing cell while Kessan holds, so that is the cell turned off.
        PanelCell& cell = cells_[lastCell_];
        cell.enabled = false;
        cell.label.clear();
        --lastCell_;
    } else if (lastCell_ + 1 < kCells) {
        ++lastCell_;
        cells_[lastCell_].enabled = true;
        cells_[lastCell_].label = kClosingLabel;
    }
}

}  // namespace rendo
