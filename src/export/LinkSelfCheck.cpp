#include "export/LinkSelfCheck.h"

#include <algorithm>

#include "engine/CodeSystem.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

constexpr const char* kPrefix = "検算: ";

// A figure of the account's own direction in debit-positive form.
Money Debit(const TBALANCE& a, Money x) {
    return GrowsWithDebit(a.TAISHAKU) ? x : -x;
}

std::string Yen(Money value) {
    return FormatThousands(RoundMoney(1, value) / kYen) + " 円";
}

std::string Label(const TBALANCE& a) {
    return SjisToUtf8(TrimWide(a.USERCODE)) + " " + SjisToUtf8(TrimWide(a.KNAME));
}

struct Booked {
    Money debit = 0, credit = 0;
};

Booked BookedIn(const TBALANCE& a, const SelfCheckContext& c) {
    Booked b;
    for (std::int32_t k = std::max(c.startSlot, SlotArray::kLow);
         k <= std::min(c.endSlot, SlotArray::kHigh); ++k) {
        b.debit += a.debitSlots.At(k);
        b.credit += a.creditSlots.At(k);
    }
    return b;
}

class Checker {
public:
    Checker(const std::vector<TBALANCE>& balances, const SelfCheckContext& c) : c_(c) {
        for (std::size_t i = static_cast<std::size_t>(std::max(FirstAccountIndex(), 0));
             i < balances.size(); ++i)
            if (balances[i].IsAccount()) accounts_.push_back(&balances[i]);
    }

    SelfCheckResult Run() {
        TrialBalance();
        OpeningBalance();
        BalanceSheet();
        Profit();
        for (const TBALANCE* a : accounts_) SubAccounts(*a);
        for (const TBALANCE* a : accounts_) BalanceSide(*a);
        return std::move(result_);
    }

private:
    const std::string& Group(const TBALANCE& a) const { return c_.medical ? a.GROUPM1 : a.GROUPM2; }
    static bool IsSheet(const TBALANCE& a) { return a.BSPL == "B"; }
    static bool IsProfit(const TBALANCE& a) { return a.BSPL == "P"; }
    // General books only: the medical 前期繰越利益 carries no profit of the year.
    bool IsRetained(const TBALANCE& a) const { return !c_.medical && a.GROUPM2 == "3340"; }

    void Add(SelfCheckKind kind, std::string text, Money difference,
             std::vector<std::string> accounts = {}) {
        result_.findings.push_back(
            {kind, kPrefix + std::move(text), difference, std::move(accounts)});
    }

    // Two figures that must agree; the difference is the first less the second.
    void Compare(SelfCheckKind kind, const std::string& what, const char* first, Money a,
                 const char* second, Money b, std::vector<std::string> accounts = {}) {
        if (a == b) return;
        Add(kind,
            what + " " + first + " " + Yen(a) + " / " + second + " " + Yen(b) + " (差額 " +
                Yen(a - b) + ")",
            a - b, std::move(accounts));
    }

    // The corporation's retained earnings get a computed credit: only the
    // booked slots are the books' own movements.
    void TrialBalance() {
        Booked sum;
        for (const TBALANCE* a : accounts_) {
            const Booked b = BookedIn(*a, c_);
            sum.debit += b.debit;
            sum.credit += b.credit;
        }
        Compare(SelfCheckKind::TrialBalance, "借方合計と貸方合計が一致しません。", "借方",
                sum.debit, "貸方", sum.credit);
    }

    // Every account: the medical 前期繰越利益 is kept among the profit and
    // loss accounts and carries the opening that balances the sheet.
    void OpeningBalance() {
        Money sum = 0;
        for (const TBALANCE* a : accounts_) sum += Debit(*a, a->KAISIZAN);
        if (sum != 0)
            Add(SelfCheckKind::OpeningBalance,
                "期首残高の貸借が一致しません。 (差額 " + Yen(sum) + ")", sum);
    }

    // On medical books the year's profit stands on a total line, not on an
    // account: it belongs to the net assets here.
    void BalanceSheet() {
        Money assets = 0, others = 0;
        for (const TBALANCE* a : accounts_) {
            if (IsSheet(*a)) {
                if (Group(*a) < "2000")
                    assets += Debit(*a, a->closing);
                else
                    others -= Debit(*a, a->closing);
            } else if (c_.medical && IsProfit(*a)) {
                others -= Debit(*a, a->closing);
            }
        }
        Compare(SelfCheckKind::BalanceSheet, "資産と負債・純資産の合計が一致しません。", "資産",
                assets, "負債・純資産", others);
    }

    // The span's profit (closing less opening, so that a span starting after
    // the first slot compares like with like) against what the retained
    // earnings grew by apart from their own bookings. Every "3340" account
    // counts: the engine gives the balancing figure to the last and clears
    // the others, whose booked movements it takes in.
    void Profit() {
        Money profit = 0, change = 0;
        std::vector<std::string> codes;
        for (const TBALANCE* a : accounts_) {
            if (IsProfit(*a)) profit -= Debit(*a, a->closing) - Debit(*a, a->opening);
            if (!IsRetained(*a)) continue;
            const Booked b = BookedIn(*a, c_);
            change -= Debit(*a, a->closing) - Debit(*a, a->opening);
            change -= b.credit - b.debit;
            codes.push_back(a->USERCODE);
        }
        if (codes.empty()) return;
        Compare(SelfCheckKind::Profit, "当期利益と繰越利益剰余金の増減が一致しません。", "当期利益",
                profit, "増減", change, std::move(codes));
    }

    void SubAccounts(const TBALANCE& a) {
        if (a.HOJCNT <= 0) return;
        const std::size_t count = std::min(a.hojo.size(), static_cast<std::size_t>(a.HOJCNT));
        Money sum = 0;
        for (std::size_t j = 0; j < count; ++j) sum += a.hojo[j].closing;
        Compare(SelfCheckKind::SubAccounts,
                "補助科目の合計が科目の残高と一致しません。 " + Label(a) + ":", "補助合計", sum,
                "残高", a.closing, {a.USERCODE});
    }

    // The books have no flag that allows it, so every one is shown; only
    // retained earnings may stand on the debit side (a deficit).
    void BalanceSide(const TBALANCE& a) {
        if (!IsSheet(a) || a.closing >= 0 || IsRetained(a)) return;
        Add(SelfCheckKind::BalanceSide,
            "残高が本来と逆の側にあります。 " + Label(a) + ": " + Yen(a.closing), a.closing,
            {a.USERCODE});
    }

    const SelfCheckContext& c_;
    std::vector<const TBALANCE*> accounts_;
    SelfCheckResult result_;
};

}  // namespace

std::vector<std::string> SelfCheckResult::Lines() const {
    if (findings.empty()) return {std::string(kPrefix) + "異常はありません。"};
    std::vector<std::string> lines;
    lines.reserve(findings.size());
    for (const SelfCheckFinding& f : findings) lines.push_back(f.line);
    return lines;
}

SelfCheckResult CheckLinkFigures(const std::vector<TBALANCE>& balances, const SelfCheckContext& c) {
    return Checker(balances, c).Run();
}

}  // namespace rendo
