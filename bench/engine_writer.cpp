// The balance engine and the link-file writer alone, without the database,
// on the largest arrays: 700 records of the medical code system (500 of the
// general one as the second argument), 50 sub-accounts on every account.
// Each step is measured on its own (the load from procedure rows, the span,
// the DATA section to Shift_JIS bytes), then compute and write together as
// a link run does them after the load, then the whole; and what the last
// page adds on computed figures (the preview's rows, the self-check, the
// comparison with the previous file, the CSV).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/BalanceEngine.h"
#include "export/ComDataExport.h"
#include "export/LinkChanges.h"
#include "export/LinkFileRead.h"
#include "export/LinkPreviewTable.h"
#include "export/LinkRows.h"
#include "export/LinkSelfCheck.h"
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
            sub.KAISIZAN = acc.KAISIZAN / kSubAccounts + h * 7;
            for (int s = 0; s < 16; ++s) {
                sub.KAR[s] = acc.KAR[s] / kSubAccounts + h;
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

// One loaded data set: the argument is the record count, 700 choosing the
// medical code system and 500 the general one.
struct Fixture {
    explicit Fixture(const benchmark::State& state) {
        SelectCodeSystem(state.range(0) == 700);
        const int count = BalanceCount();
        rowSets.push_back(MakeRows(count - FirstAccountIndex()));
        totals = MakeTotalLines();
        make.balances.resize(static_cast<size_t>(count));
        make.sorts.resize(static_cast<size_t>(count));
        Load();
    }
    void Load() {
        BuildTrialBalance(make.balances, make.sorts, totals, rowSets, TrialBalanceLoad{});
    }
    void Compute() { ComputePeriod(make.balances, 0, 0, 1, 16, 0, context); }
    std::string Write() const {
        TXmlSaveDoc doc;
        doc.CreateRoot("REPORT", "");
        make.WriteDataSection(doc);
        return doc.SaveToString();
    }
    void Report(benchmark::State& state, size_t bytes) const {
        state.counters["records"] = static_cast<double>(make.balances.size());
        if (bytes > 0) state.counters["bytes"] = static_cast<double>(bytes);
    }

    std::vector<std::vector<TrialBalanceRow>> rowSets;
    std::vector<TotalLineRow> totals;
    TUtiwakesyoDataMake make;
    const PeriodContext context;
};

// The load: procedure rows into balance records (part of loading the books).
void BM_Load(benchmark::State& state) {
    Fixture f(state);
    for (auto _ : state) {
        f.Load();
        benchmark::ClobberMemory();
    }
    f.Report(state, 0);
}
BENCHMARK(BM_Load)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// The span alone, as every further span on one load runs it.
void BM_Compute(benchmark::State& state) {
    Fixture f(state);
    for (auto _ : state) {
        f.Compute();
        benchmark::ClobberMemory();
    }
    f.Report(state, 0);
}
BENCHMARK(BM_Compute)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// The DATA section to the bytes of the file, on computed arrays.
void BM_Write(benchmark::State& state) {
    Fixture f(state);
    f.Compute();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = f.Write();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    f.Report(state, bytes);
}
BENCHMARK(BM_Write)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// The engine and the writer after the load: one span and its bytes.
void BM_ComputeAndWrite(benchmark::State& state) {
    Fixture f(state);
    size_t bytes = 0;
    for (auto _ : state) {
        f.Compute();
        const std::string out = f.Write();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    f.Report(state, bytes);
}
BENCHMARK(BM_ComputeAndWrite)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// Load, span and bytes.
void BM_Whole(benchmark::State& state) {
    Fixture f(state);
    size_t bytes = 0;
    for (auto _ : state) {
        f.Load();
        f.Compute();
        const std::string out = f.Write();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    f.Report(state, bytes);
}
BENCHMARK(BM_Whole)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// A whole link file of these figures, as the previous run would have left it.
std::string WholeFile(const TUtiwakesyoDataMake& make) {
    TXmlSaveDoc doc;
    const TXmlNode root = doc.CreateRoot("REPORT");
    const TXmlNode system = doc.AddElement(root, "SYSTEM");
    doc.AddTextElement(system, "GYOUMUPREFIX", "UG13");
    const TXmlNode basic = doc.AddElement(root, "BASIC");
    doc.AddTextElement(basic, "KOMONSAKINAME", "A");
    doc.AddTextElement(basic, "JIGYOUNENDOFROM", DateToYmd(0));
    doc.AddTextElement(basic, "JIGYOUNENDOTO", DateToYmd(0));
    make.WriteDataSection(doc);
    return doc.SaveToString();
}

// Bytes held by the preview's rows.
size_t RowBytes(const std::vector<LinkRow>& rows) {
    size_t bytes = rows.capacity() * sizeof(LinkRow);
    for (const LinkRow& r : rows)
        for (const std::string* s : {&r.code, &r.name, &r.accountCode, &r.zandaka})
            if (s->capacity() > 15) bytes += s->capacity() + 1;
    return bytes;
}

// What the last page adds to a run once the figures are computed: the rows,
// the self-check and the comparison with the previous file (parsed from its
// bytes), as MakeLinkPreview does them. rowBytes is the memory the rows keep
// for the rest of the run.
void BM_Preview(benchmark::State& state) {
    Fixture f(state);
    f.Compute();
    const std::string previous = WholeFile(f.make);
    SelfCheckContext context;
    context.medical = state.range(0) == 700;
    context.startSlot = 1;
    context.endSlot = 16;
    size_t rowBytes = 0, changes = 0;
    for (auto _ : state) {
        const std::vector<LinkRow> rows = MakeLinkRows(f.make.balances, f.make.sorts);
        const SelfCheckResult check = CheckLinkFigures(f.make.balances, context);
        const LinkChanges diff = CompareWithPrevious(ParseLinkFile(previous), rows, "A", 0, 0);
        rowBytes = RowBytes(rows);
        changes = diff.changes.size();
        benchmark::DoNotOptimize(check.findings.data());
    }
    f.Report(state, previous.size());
    state.counters["rows"] =
        static_cast<double>(MakeLinkRows(f.make.balances, f.make.sorts).size());
    state.counters["rowBytes"] = static_cast<double>(rowBytes);
    state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_Preview)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

// "CSV保存" of every row.
void BM_PreviewCsv(benchmark::State& state) {
    Fixture f(state);
    f.Compute();
    const std::vector<LinkRow> rows = MakeLinkRows(f.make.balances, f.make.sorts);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = PreviewCsv(rows);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    f.Report(state, bytes);
}
BENCHMARK(BM_PreviewCsv)->Arg(700)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
