/*
 * Lays a fiscal year out on twelve month cells, enabling only the months from the range start's
 * month to the year end's month.
 */
#include "controls/KikanPanel12Model.h"

#include <array>

#include "calendar/MonthArithmetic.h"

namespace rendo {

namespace {

constexpr int kCells = 12;
// Month j stands for slot j + j/3, skipping slots 3, 7 and 11, which the sixteen-cell panel gives
// to its quarter cells.
constexpr std::array<int, kCells> kSlotOfMonth = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

}  // namespace

KikanPanel12Model::KikanPanel12Model() : KikanPanelModel(kCells) {
    SetupPeriod(CurrentCalendarYear());
}

void KikanPanel12Model::LayOutYear() {
    const KikanYear& y = Year();
    firstCell_ = MonthOfYear(y.closingDay, y.yearStart, y.rangeStart);
    lastCell_ = MonthOfYear(y.closingDay, y.yearStart, y.yearEnd);
    lastNo_ = lastCell_;
    for (int j = 0; j < kCells; ++j) {
        PanelCell& cell = cells_[j];
        cell = PanelCell{};
        cell.slot = kSlotOfMonth[j];
        cell.enabled = j >= firstCell_ && j <= lastCell_;
        // Cells after the year's last month stay unlabelled as well as disabled.
        if (j <= lastCell_) {
            cell.label =
                std::to_string(DecodeDate(ClosingDate(j, y.closingDay, y.yearStart)).month);
        }
    }
}

}  // namespace rendo
