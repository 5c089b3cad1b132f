// Statement totals of the medical code system: accounts are grouped by the
// total lines' own codes, and the comparative is never combined.
#include <charconv>
#include <initializer_list>

#include "engine/CodeSystem.h"
#include "engine/PeriodFigures.h"
#include "engine/SjisNames.h"

namespace rendo::period {

namespace {

constexpr int kLastGroupedLine = 53;
constexpr int kAssets = 11;
constexpr int kLiabilitiesAndNetAssets = 24;
constexpr int kRevenue = 32;

// Adds opening, debit, credit and closing as AddToTotal does; not the comparative.
void AddWithoutComparative(TBALANCE& line, const TBALANCE& account) {
    // Restored after the add, whatever the account's kind would have done to it.
    const Money v = line.comparative;
    AddToTotal(line, account);
    line.comparative = v;
}

// Each total line with a group code takes the accounts strictly between the previous such line's
// code and its own; starting from "1000", a first line coded "1100" takes the accounts in ("1000",
// "1100").
void Group(std::span<TBALANCE> balances, int scheme) {
    const std::size_t first = static_cast<std::size_t>(FirstAccountIndex());
    std::string lower = "1000";
    for (int n = 1; n <= kLastGroupedLine; ++n) {
        TBALANCE& line = balances[n];
        if (line.GROUPM1.empty()) continue;
        // Scheme 2 compares group code 3 for the upper bound and the account, while the lower
        // bound always comes from GROUPM1.
        const std::string& upper = scheme == 2 ? line.groupCode3 : line.GROUPM1;
        for (std::size_t i = first; i < balances.size(); ++i) {
            const std::string& code = scheme == 2 ? balances[i].groupCode3 : balances[i].GROUPM1;
            if (lower < code && code < upper) AddWithoutComparative(line, balances[i]);
        }
        // Lines with an empty code are skipped and do not move the lower bound.
        lower = line.GROUPM1;
    }
}

// A view over the balance array by line number; the sums are complete before the target is
// written, so a target may appear in its own list.
class Lines {
public:
    explicit Lines(std::span<TBALANCE> b) : b_(b) {}
    // Opening, debit, credit and closing of the sum; the comparative stays.
    void Set(int n, std::initializer_list<int> lines) {
        Money o = 0, d = 0, c = 0, z = 0;
        for (int k : lines) {
            o += b_[k].opening;
            d += b_[k].debit;
            c += b_[k].credit;
            z += b_[k].closing;
        }
        TBALANCE& t = b_[n];
        t.opening = o;
        t.debit = d;
        t.credit = c;
        t.closing = z;
    }
    // Opening and closing as plus lines less minus lines; no debit, and the
    // credit as the difference.
    void SetBalance(int n, std::initializer_list<int> plus, std::initializer_list<int> minus) {
        Money o = 0, z = 0;
        for (int k : plus) o += b_[k].opening, z += b_[k].closing;
        for (int k : minus) o -= b_[k].opening, z -= b_[k].closing;
        TBALANCE& t = b_[n];
        t.opening = o;
        t.closing = z;
        t.debit = 0;
        t.credit = z - o;
    }
    TBALANCE& at(int n) { return b_[n]; }

private:
    std::span<TBALANCE> b_;
};

void Formulas(Lines& L) {
    L.Set(2, {2, 1});
    L.Set(5, {2, 3, 4});
    L.Set(9, {6, 7, 8});
    L.Set(11, {5, 9, 10});
    L.Set(14, {12, 13});
    L.SetBalance(19, {11}, {14, 15, 16, 17, 18, 22});  // the balancing figure
    L.Set(21, {18, 19});
    L.Set(23, {15, 16, 17, 21, 22});
    L.Set(kLiabilitiesAndNetAssets, {14, 23});
    L.Set(26, {26, 25});
    L.Set(28, {28, 27});
    L.Set(30, {30, 29});
    L.Set(kRevenue, {26, 28, 30, 31});
    L.Set(41, {33, 34, 35, 36, 37, 38, 39, 40});
    L.SetBalance(42, {kRevenue}, {41});
    L.SetBalance(45, {42, 43}, {44});
    L.SetBalance(48, {45, 46}, {47});
    L.SetBalance(49, {48}, {49});
    L.SetBalance(50, {49, 50}, {});
    L.SetBalance(53, {50, 51}, {52});
    TBALANCE& l20 = L.at(20);
    l20.opening = l20.debit = l20.credit = l20.closing = 0;
    L.at(54).closing = L.at(49).closing - L.at(45).closing - L.at(46).closing;
}

// Only an exact match with one of these seven codes counts.
bool IsSignedLineCode(const std::string& code) {
    for (const char* c : {"3480", "6950", "7300", "8300", "9280", "9380", "9600"})
        if (code == c) return true;
    return false;
}

// Does nothing without a name lookup; MODIFY 1 picks the plus or minus name by the sign of the
// closing, and for all divisions one fixed phrase in the name is replaced by another.
void SignedNames(std::span<TBALANCE> balances, std::int32_t division,
                 const PeriodContext& context) {
    if (!context.totalName) return;
    for (TBALANCE& b : balances) {
        if (!IsSignedLineCode(b.GROUPM1)) continue;
        const std::optional<TotalNameRow> row = context.totalName(b.GROUPM1, division);
        if (!row) continue;
        if (row->MODIFY == 1) {
            b.KNAME = b.closing >= 0 ? row->PLUSNAME : row->MINUSNAME;
            if (IsAllDivisions(division))
                b.KNAME = sjis::ReplaceAll(b.KNAME, sjis::kIgyou, sjis::kJigyou);
        } else {
            b.KNAME = row->PLUSNAME;
        }
    }
}

// The code as an integer; 0 when it is not one.
int CodeNumber(const std::string& code) {
    int n = 0;
    const char* end = code.data() + code.size();
    // The whole string must parse: "12a", "" and a number beyond int give 0.
    const auto [ptr, ec] = std::from_chars(code.data(), end, n);
    return ec == std::errc() && ptr == end ? n : 0;
}

void Ratios(std::span<TBALANCE> balances, int scheme) {
    const Money assets = balances[kAssets].closing;
    const Money other = balances[kLiabilitiesAndNetAssets].closing;
    const Money revenue = balances[kRevenue].closing;
    for (TBALANCE& b : balances) {
        // Compares numbers with inclusive bounds, so a code equal to a bound such as 1900 still
        // gets a base.
        const int code = CodeNumber(scheme == 2 ? b.groupCode3 : b.GROUPM1);
        Money base = 0;
        if (code >= 1000 && code <= 1900)
            base = assets;
        else if (code >= 2000 && code <= 3900)
            base = other;
        else if (code >= 4000 && code <= 9500)
            base = revenue;
        if (base == 0) continue;
        b.ratio = RatioRound(b.closing, base);
        if (b.ratio > 9999 * kYen || b.ratio < -999 * kYen) b.ratio = 0;
    }
}

}  // namespace

// The grouping must precede the formulas, and the names read the final closings, so they follow;
// the ratios come last.
void ComputeMedicalTotals(std::span<TBALANCE> balances, std::int32_t division, int scheme,
                          const PeriodContext& context) {
    Group(balances, scheme);
    Lines lines(balances);
    Formulas(lines);
    SignedNames(balances, division, context);
    Ratios(balances, scheme);
}

}  // namespace rendo::period
