/*
 * Lays a year out on two or four cells of six or three months each. The unused cells are hidden,
 * so the rest share the panel's width. These cells never take the confirmed shade.
 */
#include "controls/KikanPanel4Model.h"

namespace rendo {

namespace {

constexpr int kCells = 4;
constexpr const char* kQuarterLabels[kCells] = {"1", "2", "3", "4"};
constexpr const char* kHalfLabels[2] = {"上", "下"};

}  // namespace

KikanPanel4Model::KikanPanel4Model() : KikanPanelModel(kCells) {
    confirmedColours_ = false;
    SetupPeriod(CurrentCalendarYear());
}

void KikanPanel4Model::SetBtnCnt(int count) {
    if ((count != 2 && count != 4) || count == btnCnt_) return;
    btnCnt_ = count;
    // Laying out again also resets Stno and Edno to the new cells.
    SetupPeriod(Year());
}

void KikanPanel4Model::LayOutYear() {
    const KikanYear& y = Year();
    const int months = 12 / btnCnt_;
    // E.g. with halves, months 0..5 fall in cell 0 and months 6..11 in cell 1.
    firstCell_ = MonthOfYear(y.closingDay, y.yearStart, y.rangeStart) / months;
    lastCell_ = MonthOfYear(y.closingDay, y.yearStart, y.yearEnd) / months;
    lastNo_ = lastCell_;
    for (int j = 0; j < kCells; ++j) {
        PanelCell& cell = cells_[j];
        cell = PanelCell{};
        if (j >= btnCnt_) {
            cell.visible = false;
            cell.enabled = false;
            continue;
        }
        cell.label = btnCnt_ == 2 ? kHalfLabels[j] : kQuarterLabels[j];
        cell.enabled = j >= firstCell_ && j <= lastCell_;
        // The settlement slot after the cell's last month.
        const int monthsThrough = (j + 1) * months;
        // Quarters give slots 3, 7, 11 and 15; halves give 7 and 15.
        cell.slot = monthsThrough + monthsThrough / 3 - 1;
    }
}

}  // namespace rendo
