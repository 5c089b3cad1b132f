// The span of a fiscal year that one link run covers, as the period panel
// shows it: three cells, each a slot index 0..15. The balances are computed
// for slot numbers 1..16; SlotOfCell is the one conversion between the two.
#pragma once

#include "calendar/PeriodSlots.h"

namespace rendo {

inline constexpr int kLastCell = kSlotCount - 1;

// The slot number of a cell.
constexpr int SlotOfCell(int cell) {
    return cell + 1;
}

struct SlotPeriod {
    int startCell = 0;
    int endCell = kLastCell;
    int lastCell = kLastCell;  // the fiscal year's last cell; kLastCell for twelve months

    // The whole fiscal year from the cell bookkeeping started in.
    static constexpr SlotPeriod OfYear(int startCell, int lastCell) {
        return {startCell, lastCell, lastCell};
    }

    // A short year chosen to its end: its last cell, the one after its last
    // month, stands for the year-end settlement.
    constexpr bool EndsShortYear() const { return lastCell != kLastCell && endCell == lastCell; }

    // The slot numbers the balances are computed for.
    constexpr int StartSlot() const { return SlotOfCell(startCell); }
    constexpr int EndSlot() const {
        return EndsShortYear() ? kYearEndSettlementSlot : SlotOfCell(endCell);
    }

    // The cell whose month a span of more than one cell is said to end in.
    constexpr int EndMonthCell() const {
        return EndsShortYear() && endCell > 0 ? endCell - 1 : endCell;
    }

    // An end the operator may choose: from the start to the year's last cell.
    constexpr bool MayEndAt(int cell) const { return cell >= startCell && cell <= lastCell; }

    friend constexpr bool operator==(const SlotPeriod&, const SlotPeriod&) = default;
};

}  // namespace rendo
