/*
 * Computes period figures for a span of slots: a preset may replace the span, every figure is
 * reset, and each account gets its opening, movements, comparative and closing, followed by its
 * sub-accounts. The code-system flag fixes the first account index and whether the general or
 * medical totals run last. AddToTotal and SignedLineName are shared by both totals paths, and they
 * rely on ComputePeriod having zeroed the total lines first.
 */
#include "engine/PeriodBalances.h"

#include <algorithm>
#include <cstdio>

#include "controls/ErrorDetail.h"
#include "engine/CodeSystem.h"
#include "engine/PeriodFigures.h"
#include "engine/SjisNames.h"

namespace rendo {

namespace {

// Slot loops stay inside the entry's slot arrays; slots outside them hold
// nothing.
template <class Slots>
int LowSlot(int k) {
    // Clamps a slot index into the entry's own slot range, so Unchecked stays inside the arrays.
    return std::max(k, Slots::kLow);
}
template <class Slots>
int HighSlot(int k) {
    return std::min(k, Slots::kHigh);
}

// The net movement of the slots before the span, in the entry's own direction.
template <class Entry>
Money NetBefore(const Entry& e, std::int32_t start, bool debitSide) {
    using Slots = decltype(e.debitSlots);
    // Sums slots 1..start−1, so a start of 1 or less gives 0; start 5 sums slots 1 to 4, and a
    // sub-account stops at slot 16.
    Money debit = 0, credit = 0;
    for (int k = 1; k <= HighSlot<Slots>(start - 1); ++k) {
        debit += e.debitSlots.Unchecked(k);
        credit += e.creditSlots.Unchecked(k);
    }
    return debitSide ? debit - credit : credit - debit;
}

template <class Entry>
void SpanMovements(const Entry& e, std::int32_t start, std::int32_t end, Money& debit,
                   Money& credit) {
    using Slots = decltype(e.debitSlots);
    debit = credit = 0;
    // An account span of −3..20 is read as −3..19, while a sub-account reads 0..16.
    for (int k = LowSlot<Slots>(start); k <= HighSlot<Slots>(end); ++k) {
        debit += e.debitSlots.Unchecked(k);
        credit += e.creditSlots.Unchecked(k);
    }
}

// The smaller of HOJCNT and the vector size, with a negative count read as 0.
std::size_t SubAccountsInUse(const TBALANCE& a) {
    return std::min<std::size_t>(a.hojo.size(), static_cast<std::size_t>(std::max(a.HOJCNT, 0)));
}

// The account's own figures; its sub-accounts follow once its closing is final.
void AccountFigures(TBALANCE& a, std::int32_t mode, std::int32_t kind, std::int32_t start,
                    std::int32_t end) {
    const bool debitSide = GrowsWithDebit(a.TAISHAKU);
    // Mode 1 starts every account from an opening of 0.
    a.opening = mode == 1 ? 0 : a.KAISIZAN + NetBefore(a, start, debitSide);
    SpanMovements(a, start, end, a.debit, a.credit);

    // For these kinds and for balance-sheet accounts, the comparative is the running balance one
    // year earlier at the span's end; At gives 0 below slot −32.
    const bool sameSlotLastYear = kind == -1 || kind == 0 || kind == 1 || kind == 5;
    if (sameSlotLastYear || a.BSPL != "P") {
        a.comparative = a.runningSlots.At(end - 16);
    } else {
        // Otherwise a profit account's comparative is the net movement of the same span a year
        // earlier.
        a.comparative = 0;
        for (int k = LowSlot<SlotArray>(start - 16); k <= HighSlot<SlotArray>(end - 16); ++k)
            a.comparative += a.netSlots.Unchecked(k);
    }
}

// A debit-side opening of 100 with debit 30 and credit 10 closes at 120, and a credit-side one at
// 80.
Money ClosingOf(bool debitSide, Money opening, Money debit, Money credit) {
    return debitSide ? opening + debit - credit : opening - debit + credit;
}

// Every figure of the account's sub-accounts in one pass; entries past those
// in use are cleared.
void SubAccountFigures(TBALANCE& a, std::int32_t mode, std::int32_t start, std::int32_t end) {
    const bool debitSide = GrowsWithDebit(a.TAISHAKU);
    const std::size_t count = SubAccountsInUse(a);
    for (std::size_t j = 0; j < count; ++j) {
        THOJOUTIWAKE& s = a.hojo[j];
        s.opening = mode == 1 ? 0 : s.KAISIZAN + NetBefore(s, start, debitSide);
        SpanMovements(s, start, end, s.debit, s.credit);
        s.closing = ClosingOf(debitSide, s.opening, s.debit, s.credit);
        // The share needs the account's final closing, so this runs only after that closing is
        // set.
        s.ratio = a.closing != 0 ? SubAccountRatio(s.closing, a.closing) : 0;
    }
    // Entries past those in use would otherwise keep the figures of an earlier computation.
    for (std::size_t j = count; j < a.hojo.size(); ++j) {
        THOJOUTIWAKE& s = a.hojo[j];
        s.opening = s.debit = s.credit = s.closing = 0;
    }
}

// Profit openings restart for the preset spans 2, 3, 4 and 6, and for general kind 7 when the span
// starts after KAISINO, with KAISINO 1 counting only from start 2; KAISINO 4 with start 6 resets.
bool ResetsProfitOpenings(std::int32_t kind, std::int32_t start, std::int32_t kaisino,
                          bool medical) {
    if (kind == 2 || kind == 3 || kind == 4 || kind == 6) return true;
    if (kind == 7 && !medical)
        return (kaisino == 1 && start > 1) || (kaisino != 1 && kaisino < start);
    return false;
}

// Medical: the retained-earnings opening balances the opening balance sheet.
void BalanceRetainedOpening(std::span<TBALANCE> balances, const PeriodContext& context) {
    // Takes the first account whose code is the retained-earnings code.
    const std::size_t first = static_cast<std::size_t>(FirstAccountIndex());
    std::size_t re = 0;
    for (std::size_t i = first; i < balances.size(); ++i) {
        if (balances[i].IsAccount() && balances[i].KCODE == context.retainedEarningsCode) {
            re = i;
            break;
        }
    }
    Money assets = 0, others = 0;
    for (std::size_t i = first; i < balances.size(); ++i) {
        if (i == re) continue;
        const TBALANCE& a = balances[i];
        const std::int32_t k = a.TAISHAKU;
        // Group codes below "2000" count as assets and those below "4000" as the other side, each
        // signed by its balance kind.
        if (a.GROUPM1 < "2000")
            assets += (k == kDebit || k == kDebitContra) ? a.opening : -a.opening;
        else if (a.GROUPM1 < "4000")
            others += (k == kCreditContra || k == kCredit) ? a.opening : -a.opening;
    }
    if (re < balances.size()) balances[re].opening = assets - others;
}

}  // namespace

// Kinds 1..4 are slot quarters of four slots and 5 and 6 halves; any other kind keeps the span it
// was given.
void ApplySpanPreset(std::int32_t kind, std::int32_t& start, std::int32_t& end) {
    switch (kind) {
        case 1:
            start = 1, end = 4;
            break;
        case 2:
            start = 5, end = 8;
            break;
        case 3:
            start = 9, end = 12;
            break;
        case 4:
            start = 13, end = 16;
            break;
        case 5:
            start = 1, end = 8;
            break;
        case 6:
            start = 9, end = 16;
            break;
        default:
            break;
    }
}

// Kinds 1 and 3 are added and 2 and 4 subtracted; any other kind adds only the debit and credit.
void AddToTotal(TBALANCE& line, const TBALANCE& account) {
    line.debit += account.debit;
    line.credit += account.credit;
    // The line takes the kind of the last account added.
    line.TAISHAKU = account.TAISHAKU;
    if (account.TAISHAKU == kDebit || account.TAISHAKU == kCredit) {
        line.opening += account.opening;
        line.closing += account.closing;
        line.comparative += account.comparative;
    } else if (account.TAISHAKU == kCreditContra || account.TAISHAKU == kDebitContra) {
        line.opening -= account.opening;
        line.closing -= account.closing;
        line.comparative -= account.comparative;
    }
}

void SignedLineName(TBALANCE& line, const PeriodContext& context) {
    if (!context.totalName) return;
    // Looks up the line by group code 2 with division 0.
    const std::optional<TotalNameRow> row = context.totalName(line.GROUPM2, 0);
    if (!row) return;
    if (row->MODIFY == 1) {
        line.KNAME = line.closing >= 0 ? row->PLUSNAME : row->MINUSNAME;
        if (context.kingakuPlus) line.KNAME += sjis::kKingaku;
    } else {
        line.KNAME = row->PLUSNAME;
    }
}

void ComputePeriod(std::span<TBALANCE> balances, std::int32_t mode, std::int32_t kind,
                   std::int32_t start, std::int32_t end, std::int32_t division,
                   const PeriodContext& context) {
    const bool medical = IsMedicalCodeSystem();
    // The message is shown but the computation still goes on.
    if (start < 1 && kind == 0) {
        char text[128];
        std::snprintf(text, sizeof text, "期間番号は「1～16」です。 [%d-%d]", start, end);
        ShowLines(text, MsgType::Error);
    }
    ApplySpanPreset(kind, start, end);
    const int scheme = medical ? RangeScheme(division) : 1;
    // For the preset kinds in the medical system, an end past the year-end slot is moved to 16.
    if (medical && kind > 0 && context.yearEndSlot < end) end = 16;

    // Every record, total lines included, starts from 0, since the totals add into these fields.
    for (TBALANCE& b : balances)
        b.opening = b.debit = b.credit = b.closing = b.ratio = b.comparative = 0;
    const std::size_t first = static_cast<std::size_t>(FirstAccountIndex());
    // Sub-accounts of the account records are all set below.
    for (std::size_t i = 0; i < std::min(first, balances.size()); ++i)
        for (THOJOUTIWAKE& s : balances[i].hojo) s.opening = s.debit = s.credit = s.closing = 0;
    // Without any account records, no totals are computed.
    if (balances.size() <= first) return;
    const std::span<TBALANCE> accounts = balances.subspan(first);

    for (TBALANCE& a : accounts) AccountFigures(a, mode, kind, start, end);
    // The profit openings are cleared before any closing is derived from them.
    if (ResetsProfitOpenings(kind, start, context.KAISINO, medical)) {
        for (TBALANCE& a : accounts)
            if (a.BSPL == "P") a.opening = 0;
    }
    // Runs after the profit openings are cleared and before the closings read the balanced
    // opening.
    if (medical && (kind == 2 || kind == 3 || kind == 4 || kind == 6))
        BalanceRetainedOpening(balances, context);
    // The closing must be final before the sub-accounts, whose ratios divide by it.
    for (TBALANCE& a : accounts) {
        a.closing = ClosingOf(GrowsWithDebit(a.TAISHAKU), a.opening, a.debit, a.credit);
        SubAccountFigures(a, mode, start, end);
    }

    // The totals run last, once every account figure is final.
    if (medical)
        period::ComputeMedicalTotals(balances, division, scheme, context);
    else
        period::ComputeGeneralTotals(balances, end, context);
}

}  // namespace rendo
