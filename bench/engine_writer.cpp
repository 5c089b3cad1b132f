// The balance engine and the link-file writer alone, without the database:
// the largest arrays (700 records, 50 sub-accounts on every account) are
// built from procedure rows, a span is computed and the DATA section is
// serialised to Shift_JIS bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/BalanceEngine.h"
#include "export/UtiwakesyoDataMake.h"
#include "export/XmlSaveDoc.h"

namespace {

using namespace rendo;

constexpr int kSubAccounts = 50;

std::vector<TrialBalanceRow> MakeRows(int accounts) {
    std::vector<TrialBalanceRow> rows;
    rows.reserve(static_cast<size_t>(accounts) * (kSubAccounts + 1));
    for (int a = 0; a < accounts; ++a) {
        TrialBalanceRow acc;
        // Group codes spread over the balance sheet and the profit and loss
        // ranges so that every total line gets accounts.
        const int group = 1100 + (a * 7000 / accounts);
        acc.GROUPM1 = std::to_string(group);
        acc.GROUPM2 = std::to_string(group);
        acc.KCODE = std::to_string(10000 + a);
        acc.USERCODE = std::to_string(1000 + a);
        acc.KNAME = "\x89\xc8\x96\xda" + std::to_string(a);  // 科目n
        acc.BSPL = group < 5000 ? "B" : "P";
        acc.TAISHAKU = (a % 11 == 0) ? 2 : (group < 2000 || group >= 6000 ? 1 : 3);
        acc.HOJCNT = kSubAccounts;
        acc.KAISIZAN = 1000000LL * 10000 + a;
        for (int s = 0; s < 16; ++s) {
            acc.KAR[s] = (a + 1) * (s + 3) * 10000LL;
            acc.KAS[s] = (a + 2) * (s + 1) * 10000LL;
        }
        rows.push_back(acc);
        for (int h = 0; h < kSubAccounts; ++h) {
            TrialBalanceRow sub = acc;
            sub.HCODE = std::to_string(100 + h);
            sub.HNAME = "\x95\xe2\x8f\x95" + std::to_string(h);  // 補助n
            sub.KAISIZAN = acc.KAISIZAN / kSubAccounts;
            for (int s = 0; s < 16; ++s) {
                sub.KAR[s] = acc.KAR[s] / kSubAccounts;
                sub.KAS[s] = acc.KAS[s] / kSubAccounts;
            }
            rows.push_back(sub);
        }
    }
    return rows;
}

std::vector<TotalLineRow> MakeTotalLines() {
    std::vector<TotalLineRow> lines;
    for (int i = 1; i <= 50; ++i) {
        TotalLineRow t;
        t.ARRAYNUM = i;
        t.KGROUP = std::to_string(1000 + i * 100);
        t.PLUSNAME = "\x8d\x87\x8c\x76" + std::to_string(i);  // 合計n
        lines.push_back(t);
    }
    return lines;
}

void BM_ComputeAndWrite(benchmark::State& state) {
    SelectCodeSystem(false);
    const int count = BalanceCount();
    const int accounts = count - FirstAccountIndex();
    const std::vector<std::vector<TrialBalanceRow>> rowSets{MakeRows(accounts)};
    const std::vector<TotalLineRow> totals = MakeTotalLines();
    TUtiwakesyoDataMake make;
    make.balances.resize(static_cast<size_t>(count));
    make.sorts.resize(static_cast<size_t>(count));
    const PeriodContext context;
    size_t bytes = 0;
    for (auto _ : state) {
        BuildTrialBalance(make.balances, make.sorts, totals, rowSets, TrialBalanceLoad{});
        ComputePeriod(make.balances, 0, 0, 1, 16, 0, context);
        TXmlSaveDoc doc;
        doc.CreateRoot("REPORT", "");
        make.WriteDataSection(doc);
        const std::string out = doc.SaveToString();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = count;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComputeAndWrite)->Unit(benchmark::kMillisecond);

// The span alone, as a second run on one load would do it.
void BM_ComputePeriodOnly(benchmark::State& state) {
    SelectCodeSystem(false);
    const int count = BalanceCount();
    const std::vector<std::vector<TrialBalanceRow>> rowSets{
        MakeRows(count - FirstAccountIndex())};
    std::vector<TBALANCE> balances(static_cast<size_t>(count));
    std::vector<TQSORT> sorts(static_cast<size_t>(count));
    BuildTrialBalance(balances, sorts, MakeTotalLines(), rowSets, TrialBalanceLoad{});
    const PeriodContext context;
    for (auto _ : state) ComputePeriod(balances, 0, 0, 1, 16, 0, context);
}
BENCHMARK(BM_ComputePeriodOnly)->Unit(benchmark::kMillisecond);

}  // namespace
