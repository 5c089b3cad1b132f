// Statement totals of the general code system.
#include <initializer_list>
#include <string_view>

#include "engine/CodeSystem.h"
#include "engine/PeriodFigures.h"

namespace rendo::period {

namespace {

// One statement line fed by the accounts whose group code 2 lies strictly between lower and upper;
// line is a record index in the balance array.
struct Range {
    std::string_view lower, upper;
    int line;
};

// Group code 2 strictly between the bounds; the first matching row wins, so
// "5810" goes to line 34 and "5830" to line 36.
constexpr Range kRanges[] = {
    {"1000", "1120", 1},  {"1120", "1180", 2},  {"1180", "1280", 3},  {"1280", "1380", 4},
    {"1380", "1390", 5},  {"1390", "1580", 6},  {"1580", "1680", 7},  {"1680", "1780", 8},
    {"1780", "1790", 9},  {"1790", "1880", 10}, {"1880", "1900", 11}, {"1900", "2180", 12},
    {"2180", "2280", 13}, {"2280", "2380", 14}, {"2380", "2800", 15}, {"2800", "3180", 16},
    {"3180", "3210", 17}, {"3210", "3270", 18}, {"3270", "3280", 19}, {"3280", "3310", 20},
    {"3310", "3330", 21}, {"3380", "3480", 23}, {"3480", "3580", 24}, {"3580", "3680", 25},
    {"3680", "3800", 26}, {"3800", "3900", 27}, {"3900", "4800", 28}, {"4800", "5250", 29},
    {"5250", "5400", 30}, {"5400", "5580", 31}, {"5580", "5680", 32}, {"5680", "5688", 46},
    {"5688", "5780", 33}, {"5780", "5830", 34}, {"5800", "5900", 36}, {"5900", "6180", 37},
    {"6180", "6200", 38}, {"6200", "7180", 39}, {"7180", "7280", 40}, {"7280", "7300", 41},
    {"7300", "8180", 42}, {"8180", "8280", 43}, {"8280", "8290", 44}, {"8290", "8400", 45},
};

// Compares strings, so a code equal to a bound matches no row: "1120" is not above row 1's lower
// bound-less upper nor above row 2's lower, and gives 0, which adds the account to no line.
int RangeLine(std::string_view code) {
    for (const Range& r : kRanges)
        if (r.lower < code && code < r.upper) return r.line;
    return 0;
}

// Record indices of the lines whose closings are the ratio bases.
constexpr int kAssets = 11;
constexpr int kLiabilitiesAndNetAssets = 27;
constexpr int kSales = 28;

// A view over the balance array by line number, reading and writing each line's figures through
// Get and Put.
class Lines {
public:
    explicit Lines(std::span<TBALANCE> b) : b_(b) {}
    Figures operator[](int n) const { return Get(b_[n]); }
    TBALANCE& at(int n) { return b_[n]; }
    void Set(int n, const Figures& f) { Put(b_[n], f); }
    Figures Sum(std::initializer_list<int> lines) const {
        Figures f;
        for (int n : lines) f = f + Get(b_[n]);
        return f;
    }
    // Opening, closing and comparative; the credit follows as Z − O and the
    // debit stays.
    void SetBalance(int n, Money o, Money z, Money v) {
        TBALANCE& line = b_[n];
        line.opening = o;
        line.closing = z;
        line.comparative = v;
        // The debit is not touched; opening 100 and closing 150 give credit 50.
        line.credit = z - o;
    }

private:
    std::span<TBALANCE> b_;
};

void Formulas(Lines& L, std::size_t r, DataKind dataKind) {
    L.Set(2, L[2] + L[1]);
    L.Set(5, L.Sum({2, 3, 4}));
    L.Set(9, L.Sum({6, 7, 8}));
    L.Set(11, L.Sum({5, 9, 10}));
    L.Set(15, L.Sum({12, 13, 14}));
    L.Set(19, L.Sum({17, 18}));
    if (dataKind == DataKind::Corporation) {
        // The retained-earnings account takes what makes both sides equal.
        const Figures s = L.Sum({15, 16, 19, 20, 21, 23, 24, 25});
        const Figures assets = L[kAssets];
        TBALANCE& R = L.at(static_cast<int>(r));
        R.opening = assets.O - s.O;
        R.closing = assets.Z - s.Z;
        // Keeps closing = opening − debit + credit: opening 100, closing 130 and debit 20 give
        // credit 50.
        R.credit = R.closing - R.opening + R.debit;
        R.comparative = assets.V - s.V;
        L.Set(21, L[21] + Get(R));
        L.Set(22, L.Sum({20, 21}));
        L.Set(23, L.Sum({23, 16, 19, 22}));
        L.Set(26, L.Sum({23, 24, 25}));
    } else {
        L.Set(22, L.Sum({20, 21}));
        const Figures s = L.Sum({15, 16, 19, 22});
        const Figures assets = L[kAssets];
        L.SetBalance(23, assets.O - s.O, assets.Z - s.Z, assets.V - s.V);
        L.at(23).debit = 0;
        L.Set(26, L.Sum({16, 19, 22, 23}));
    }
    L.Set(kLiabilitiesAndNetAssets, L.Sum({15, 26}));
    L.Set(35, L.Sum({31, 32, 46, 33, 34}));
    L.Set(30, L.Sum({29, 35, 30}));
    L.Set(29, L[35]);
    // Plus lines are added as whole figures, but only O, Z and V are subtracted; SetBalance then
    // derives the credit as Z − O.
    const auto difference = [&](int target, std::initializer_list<int> plus,
                                std::initializer_list<int> minus) {
        Figures f;
        for (int n : plus) f = f + L[n];
        for (int n : minus) {
            f.O -= L[n].O;
            f.Z -= L[n].Z;
            f.V -= L[n].V;
        }
        L.SetBalance(target, f.O, f.Z, f.V);
    };
    difference(36, {kSales}, {30});
    difference(38, {36}, {37});
    difference(41, {38, 39}, {40});
    difference(44, {41, 42}, {43});
    difference(45, {44}, {45});
}

// Picks the base by string ranges of group code 2; a record whose code lies outside them, or whose
// base is 0, keeps the ratio of 0 set in ComputePeriod.
void Ratios(std::span<TBALANCE> balances) {
    const Money assets = balances[kAssets].closing;
    const Money other = balances[kLiabilitiesAndNetAssets].closing;
    const Money sales = balances[kSales].closing;
    for (TBALANCE& b : balances) {
        const std::string& code = b.GROUPM2;
        Money base = 0;
        if ("1000" < code && code < "1900")
            base = assets;
        else if ("2000" < code && code < "3900")
            base = other;
        else if ("4000" < code && code <= "8400")
            base = sales;
        if (base == 0) continue;
        b.ratio = RatioRound(b.closing, base);
        // Closing 250 on base 1000 gives 25.0 % stored as 25 × kYen; values above 9999 % or below
        // −999 % are shown as 0.
        if (b.ratio > 9999 * kYen || b.ratio < -999 * kYen) b.ratio = 0;
    }
    // The three base lines are set to 100 % directly.
    for (int n : {kAssets, kLiabilitiesAndNetAssets, kSales}) balances[n].ratio = 100 * kYen;
}

}  // namespace

void ComputeGeneralTotals(std::span<TBALANCE> balances, std::int32_t end,
                          const PeriodContext& context) {
    const std::size_t first = static_cast<std::size_t>(FirstAccountIndex());
    std::size_t r = 0;
    for (std::size_t i = first; i < balances.size(); ++i) {
        TBALANCE& a = balances[i];
        if (a.GROUPM2 != "3340") continue;
        // Zeroed so that the range pass adds nothing for it; its debit stays and is used in the
        // balancing credit.
        a.opening = a.closing = a.comparative = 0;
        // If several accounts carry "3340", the last one is used.
        r = i;
    }
    for (std::size_t i = first; i < balances.size(); ++i) {
        const int line = RangeLine(balances[i].GROUPM2);
        // The line number is used directly as a record index, so every line in the table (up to
        // 46) lies below the first account.
        if (line > 0) AddToTotal(balances[line], balances[i]);
    }
    // At gives 0 when end lies outside −32..19.
    if (context.tegataSousai) {
        balances[48].closing = balances[48].runningSlots.At(end);
        balances[49].closing = balances[49].runningSlots.At(end);
    }
    Lines lines(balances);
    Formulas(lines, r, context.dataKind);
    // These are the difference lines, named by the sign of their final closing.
    for (int n : {36, 38, 41, 44, 45}) SignedLineName(balances[n], context);
    Ratios(balances);
}

}  // namespace rendo::period
