#include "engine/PeriodBalances.h"

#include <algorithm>
#include <cstdio>

#include "controls/ErrorDetail.h"
#include "engine/CodeSystem.h"
#include "engine/PeriodFigures.h"
#include "engine/SjisNames.h"

namespace rendo {

namespace {

// Slot loops stay inside the slot arrays; slots outside them hold nothing.
int LowSlot(int k) {
    return std::max(k, SlotArray::kLow);
}
int HighSlot(int k) {
    return std::min(k, SlotArray::kHigh);
}

template <class Entry>
Money NetBefore(const Entry& e, std::int32_t start, bool debitSide) {
    Money sum = 0;
    for (int k = 1; k <= HighSlot(start - 1); ++k)
        sum += debitSide ? e.debitSlots[k] - e.creditSlots[k] : e.creditSlots[k] - e.debitSlots[k];
    return sum;
}

template <class Entry>
void AddSpanMovements(Entry& e, std::int32_t start, std::int32_t end) {
    for (int k = LowSlot(start); k <= HighSlot(end); ++k) {
        e.debit += e.debitSlots[k];
        e.credit += e.creditSlots[k];
    }
}

void AccountFigures(TBALANCE& a, std::int32_t mode, std::int32_t kind, std::int32_t start,
                    std::int32_t end) {
    const bool debitSide = GrowsWithDebit(a.TAISHAKU);
    const std::span<THOJOUTIWAKE> subs(a.hojo.data(),
                                       std::min<std::size_t>(a.hojo.size(), std::max(a.HOJCNT, 0)));
    if (mode == 1) {
        a.opening = 0;
        for (THOJOUTIWAKE& s : subs) s.opening = 0;
    } else {
        a.opening = a.KAISIZAN + NetBefore(a, start, debitSide);
        for (THOJOUTIWAKE& s : subs) s.opening = s.KAISIZAN + NetBefore(s, start, debitSide);
    }
    AddSpanMovements(a, start, end);
    for (THOJOUTIWAKE& s : subs) AddSpanMovements(s, start, end);

    const bool sameSlotLastYear = kind == -1 || kind == 0 || kind == 1 || kind == 5;
    if (sameSlotLastYear || a.BSPL != "P") {
        a.comparative = a.runningSlots.At(end - 16);
    } else {
        a.comparative = 0;
        for (int k = LowSlot(start - 16); k <= HighSlot(end - 16); ++k)
            a.comparative += a.netSlots[k];
    }
}

void Closings(TBALANCE& a) {
    const bool debitSide = GrowsWithDebit(a.TAISHAKU);
    a.closing = debitSide ? a.opening + a.debit - a.credit : a.opening - a.debit + a.credit;
    const std::size_t count = std::min<std::size_t>(a.hojo.size(), std::max(a.HOJCNT, 0));
    for (std::size_t j = 0; j < count; ++j) {
        THOJOUTIWAKE& s = a.hojo[j];
        s.closing = debitSide ? s.opening + s.debit - s.credit : s.opening - s.debit + s.credit;
        s.ratio = a.closing != 0 ? SubAccountRatio(s.closing, a.closing) : 0;
    }
}

bool ResetsProfitOpenings(std::int32_t kind, std::int32_t start, std::int32_t kaisino,
                          bool medical) {
    if (kind == 2 || kind == 3 || kind == 4 || kind == 6) return true;
    if (kind == 7 && !medical)
        return (kaisino == 1 && start > 1) || (kaisino != 1 && kaisino < start);
    return false;
}

// Medical: the retained-earnings opening balances the opening balance sheet.
void BalanceRetainedOpening(std::span<TBALANCE> balances, const PeriodContext& context) {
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
        if (a.GROUPM1 < "2000")
            assets += (k == kDebit || k == kDebitContra) ? a.opening : -a.opening;
        else if (a.GROUPM1 < "4000")
            others += (k == kCreditContra || k == kCredit) ? a.opening : -a.opening;
    }
    if (re < balances.size()) balances[re].opening = assets - others;
}

}  // namespace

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

void AddToTotal(TBALANCE& line, const TBALANCE& account) {
    line.debit += account.debit;
    line.credit += account.credit;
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
    if (start < 1 && kind == 0) {
        char text[128];
        std::snprintf(text, sizeof text, "期間番号は「1～16」です。 [%d-%d]", start, end);
        ShowLines(text, MsgType::Error);
    }
    ApplySpanPreset(kind, start, end);
    const int scheme = medical ? RangeScheme(division) : 1;
    if (medical && kind > 0 && context.yearEndSlot < end) end = 16;

    for (TBALANCE& b : balances) {
        b.opening = b.debit = b.credit = b.closing = b.ratio = b.comparative = 0;
        for (THOJOUTIWAKE& s : b.hojo) s.opening = s.debit = s.credit = s.closing = 0;
    }
    const std::size_t first = static_cast<std::size_t>(FirstAccountIndex());
    if (balances.size() <= first) return;
    const std::span<TBALANCE> accounts = balances.subspan(first);

    for (TBALANCE& a : accounts) AccountFigures(a, mode, kind, start, end);
    if (ResetsProfitOpenings(kind, start, context.KAISINO, medical)) {
        for (TBALANCE& a : accounts)
            if (a.BSPL == "P") a.opening = 0;
    }
    if (medical && (kind == 2 || kind == 3 || kind == 4 || kind == 6))
        BalanceRetainedOpening(balances, context);
    for (TBALANCE& a : accounts) Closings(a);

    if (medical)
        period::ComputeMedicalTotals(balances, division, scheme, context);
    else
        period::ComputeGeneralTotals(balances, end, context);
}

}  // namespace rendo
