// The balance records of one computation: total lines at the front of the
// array, then one record per account with its sub-accounts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Money.h"
#include "text/SortPairs.h"

namespace rendo {

// Per-slot figures over the index range Low..High. operator[] outside the
// range throws std::out_of_range; At() gives 0 there, so that a span given
// out of range adds nothing.
template <int Low, int High>
class SlotRange {
public:
    static constexpr int kLow = Low;
    static constexpr int kHigh = High;

    Money& operator[](int k) { return values_.at(static_cast<std::size_t>(k - kLow)); }
    Money operator[](int k) const { return values_.at(static_cast<std::size_t>(k - kLow)); }
    Money At(int k) const { return k < kLow || k > kHigh ? 0 : values_[Offset(k)]; }
    // For loops whose index is already clamped to kLow..kHigh.
    Money Unchecked(int k) const { return values_[Offset(k)]; }
    Money& Unchecked(int k) { return values_[Offset(k)]; }
    void Clear() { values_.fill(0); }

private:
    static constexpr std::size_t Offset(int k) { return static_cast<std::size_t>(k - kLow); }
    std::array<Money, High - Low + 1> values_{};
};

// An account's slots, index -32..19: 1..16 are the slots of this year, 0 the
// year's opening, negative indices the previous year (k - 16 is slot k a
// year earlier).
using SlotArray = SlotRange<-32, 19>;
// A sub-account has no comparative: the opening (0) and this year's slots
// (1..16) only. Slots outside them are never filled, so they hold nothing.
using SubSlotArray = SlotRange<0, 16>;

// Balance kinds (TAISHAKU).
inline constexpr std::int32_t kDebit = 1;
inline constexpr std::int32_t kCreditContra = 2;
inline constexpr std::int32_t kCredit = 3;
inline constexpr std::int32_t kDebitContra = 4;

// Kinds 1 and 4 grow with debits.
constexpr bool GrowsWithDebit(std::int32_t taishaku) {
    return taishaku == kDebit || taishaku == kDebitContra;
}

// One sub-account (補助科目) of an account. There can be tens of thousands,
// so each keeps only this year's slots.
struct THOJOUTIWAKE {
    std::string HCODE;
    std::string HNAME;
    Money opening = 0;  // period figures (ComputePeriod)
    Money debit = 0;
    Money credit = 0;
    Money closing = 0;
    Money ratio = 0;  // share of the account's closing, percent with one decimal
    Money KAISIZAN = 0;
    SubSlotArray debitSlots, creditSlots, netSlots, runningSlots;
    Money kaisizanCopy = 0;
};

// One total line (KCODE empty) or one account. The per-facility and
// per-department fields of other balance modes are not kept.
struct TBALANCE {
    std::string KCODE;
    std::string USERCODE;
    std::string GROUPM1;     // account: first group code; total line: KGROUP
    std::string GROUPM2;     // account: places it among the total lines; total line: KGROUP
    std::string groupCode3;  // medical code system: compared in the division ranges
    std::string groupCode4;
    std::string KNAME;
    std::int32_t TAISHAKU = 0;
    std::string BSPL;  // "B" or "P"

    Money KAISIZAN = 0;  // fiscal-year opening
    Money KISHU0 = 0;    // opening of the starting month, for a mid-year start
    std::int32_t HOJCNT = 0;
    std::vector<THOJOUTIWAKE> hojo;  // HOJCNT entries are in use
    std::int32_t MSTREC = 0;
    std::int32_t SUBREC = 0;

    Money opening = 0;  // period figures (ComputePeriod)
    Money debit = 0;
    Money credit = 0;
    Money closing = 0;
    Money ratio = 0;        // percent with one decimal
    Money comparative = 0;  // the same figure a year earlier

    SlotArray debitSlots, creditSlots, netSlots, runningSlots;
    Money kaisizanCopy = 0;

    bool IsAccount() const { return !KCODE.empty(); }
};

// The key of a line that is not shown: the half-width "ﾟ", above every key
// made of digits and letters.
inline constexpr std::string_view kHiddenKey = "\xDF";

// Resets every field; the sub-account array keeps its entries (HOJCNT says
// none is in use).
void ClearBalance(TBALANCE& record);

// Every record cleared and every sort entry i hidden and pointing at record i.
void ResetBalances(std::span<TBALANCE> balances, std::span<TQSORT> sorts);

inline void HideEntry(std::span<TQSORT> sorts, int n) {
    if (n >= 0 && static_cast<std::size_t>(n) < sorts.size())
        sorts[n].key = std::string(kHiddenKey);
}

}  // namespace rendo
