/*
 * Loads trial-balance records from the user database and hands them to BuildTrialBalance.
 * LoadTrialBalance starts a fresh transaction and reads the total lines; for the medical code
 * system, PrepareMedicalTotals first picks their statement kind and division and counts facilities
 * per division. Next, GeneralRuns or MedicalRuns picks one or more statements for the summary
 * unit, and FetchRows reads each into its own row set. Database and column errors are shown, and
 * building goes on with what was read; other exceptions propagate. LookupTotalName reads a total
 * line's names on demand, and CompanyPeriodContext passes it on with the company facts and
 * settings.
 */
#include "export/TrialBalanceLoad.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbValues.h"
#include "db/SettingsRegistry.h"
#include "db/SettingsRegistrySysDef.h"
#include "db/StatementFactory.h"
#include "engine/CodeSystem.h"
#include "engine/TotalLines.h"
#include "engine/TrialBalanceRows.h"
#include "export/TrialBalanceSql.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// A statement with its parameters, run once.
struct Run {
    // Open binds texts with SetText and then ints with SetInt32, each by parameter name.
    std::string_view sql;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::int32_t>> ints;
};

// Errors of a row's columns (a missing column, a wrong type): the data
// layer's own failures, shown apart from the engine's.
bool IsColumnError(const std::exception& e) {
    // Only these three standard exception types count as column errors. Any other std::exception,
    // including the runtime_error thrown by Open, is rethrown by the callers' handlers.
    return dynamic_cast<const std::out_of_range*>(&e) ||
           dynamic_cast<const std::domain_error*>(&e) ||
           dynamic_cast<const std::overflow_error*>(&e);
}

std::unique_ptr<FbStatement> Open(const Run& run) {
    auto st = NewQuery(kAccDat, true, run.sql);
    // A null statement means no connection. The runtime_error raised here is not a column error,
    // so it leaves LoadTrialBalance and LookupTotalName after the rollback.
    if (!st) throw std::runtime_error("ユーザーデータベースに接続されていません。");
    for (const auto& [name, value] : run.texts) st->SetText(name, value);
    for (const auto& [name, value] : run.ints) st->SetInt32(name, value);
    st->Execute();
    return st;
}

std::vector<TotalLineRow> FetchTotalLines(std::string_view sql) {
    auto st = Open({sql, {}, {}});
    std::vector<TotalLineRow> rows;
    while (st->Fetch()) {
        TotalLineRow r;
        r.ARRAYNUM = st->getInt32("ARRAYNUM");
        r.KGROUP = st->getText("KGROUP");
        r.PLUSNAME = st->getText("PLUSNAME");
        r.KESKUBUN = st->getInt32("KESKUBUN");
        r.KESSAN_USE = st->getInt32("KESSAN_USE");
        r.KESSAN_TEXT = st->getText("KESSAN_TEXT");
        rows.push_back(std::move(r));
    }
    return rows;
}

// columnIndex throws out_of_range for an unknown name. The -1 returned here marks a column the
// statement lacks, which FetchRows then reads as empty text or 0.
int OptionalColumn(const FbStatement& st, std::string_view name) {
    try {
        return st.columnIndex(name);
    } catch (const std::out_of_range&) {
        return -1;
    }
}

// Reads every row of a trial-balance statement; the columns are looked up
// once. Rows read before a failure stay in rows.
void FetchRows(const Run& run, std::vector<TrialBalanceRow>& rows) {
    auto st = Open(run);
    // Required columns are looked up without a guard. A missing one throws out_of_range before any
    // row is read, and LoadTrialBalance reports that as a column error.
    const int gm1 = st->columnIndex("GROUPM1"), gm2 = st->columnIndex("GROUPM2");
    const int gr1 = OptionalColumn(*st, "GROUPR1"), gr2 = OptionalColumn(*st, "GROUPR2");
    const int gm3 = OptionalColumn(*st, "GROUPM3");
    const int user = st->columnIndex("USERCODE"), kcode = st->columnIndex("KCODE");
    const int kname = st->columnIndex("KNAME"), bspl = st->columnIndex("BSPL");
    const int taishaku = st->columnIndex("TAISHAKU"), hojcnt = st->columnIndex("HOJCNT");
    const int mstrec = OptionalColumn(*st, "MSTREC"), subrec = OptionalColumn(*st, "SUBREC");
    const int kaisizan = st->columnIndex("KAISIZAN");
    const int hcode = st->columnIndex("HCODE"), hname = st->columnIndex("HNAME");
    // Sixteen slot columns per side are named with two digits: for k = 0, "0" + "1" gives KAR01;
    // for k = 9, "" + "10" gives KAR10; the last is KAS16.
    std::array<int, 16> kar{}, kas{};
    for (int k = 0; k < 16; ++k) {
        const std::string nn = (k < 9 ? "0" : "") + std::to_string(k + 1);
        kar[k] = st->columnIndex("KAR" + nn);
        kas[k] = st->columnIndex("KAS" + nn);
    }
    auto text = [&](int i) { return i < 0 ? std::string() : st->getText(i); };
    while (st->Fetch()) {
        // Filled where it stays (a row is some 600 bytes); a row the failure
        // cut short is taken back.
        TrialBalanceRow& r = rows.emplace_back();
        try {
            r.GROUPM1 = st->getText(gm1);
            r.GROUPM2 = st->getText(gm2);
            r.GROUPR1 = text(gr1);
            r.GROUPR2 = text(gr2);
            r.GROUPM3 = text(gm3);
            r.USERCODE = st->getText(user);
            r.KCODE = st->getText(kcode);
            r.KNAME = st->getText(kname);
            r.BSPL = TrimTrailingBlanks(st->getText(bspl));  // a CHAR column: "P" may come padded
            r.TAISHAKU = st->getInt32(taishaku);
            r.HOJCNT = st->getInt32(hojcnt);
            r.MSTREC = mstrec < 0 ? 0 : st->getInt32(mstrec);
            r.SUBREC = subrec < 0 ? 0 : st->getInt32(subrec);
            r.KAISIZAN = st->getMoney(kaisizan);
            for (int k = 0; k < 16; ++k) {
                r.KAR[k] = st->getMoney(kar[k]);
                r.KAS[k] = st->getMoney(kas[k]);
            }
            r.HCODE = st->getText(hcode);
            r.HNAME = st->getText(hname);
        } catch (...) {
            // The rethrow lets LoadTrialBalance report the failure. The complete rows already in
            // rows stay there and still go to BuildTrialBalance.
            rows.pop_back();
            throw;
        }
    }
}

std::vector<std::string> Departments(std::string_view sql, const std::string& group,
                                     const std::string& facility, bool medical) {
    // GCODE carries the group code. The medical statement also takes the facility as SCODE. Each
    // row's first column is one department code.
    Run run{sql, {{"GCODE", group}}, {}};
    if (medical) run.texts.emplace_back("SCODE", facility);
    auto st = Open(run);
    std::vector<std::string> codes;
    while (st->Fetch()) codes.push_back(st->getText(0));
    return codes;
}

std::int64_t CountOf(const Run& run) {
    auto st = Open(run);
    std::int64_t n = 0;
    // A statement that returns no row gives a count of 0. Close is called only after a row was
    // fetched.
    if (st->Fetch()) {
        n = st->getInt64(0);
        st->Close();
    }
    return n;
}

// The statements of the general code system, normal layout.
std::vector<Run> GeneralRuns(const std::string& SCODE, const std::string& BCODE, std::int32_t TAX,
                             SummaryUnit unit, std::int32_t HAIBUN) {
    // Every statement gets TAX. Company uses the whole-company statement when BCODE is blank after
    // TrimWide, and otherwise the department-total statement.
    const std::pair<std::string, std::int32_t> tax{"TAX", TAX};
    switch (unit) {
        case SummaryUnit::Company:
            if (TrimWide(BCODE).empty()) return {{sql::kSisanhyo, {}, {tax}}};
            return {{sql::kSisanhyoBumonGokei, {{"BCODE", BCODE}}, {tax}}};
        case SummaryUnit::BranchGroup:
            return {{sql::kSisanhyoSitenGroup, {{"SITENGROUP", SCODE}}, {tax}}};
        case SummaryUnit::Branch:
            return {{sql::kSisanhyoSiten, {{"SCODE", SCODE}}, {tax}}};
        case SummaryUnit::Department:
            return {{sql::kSisanhyoBumon,
                     {{"SCODE", SCODE}, {"BCODE", BCODE}},
                     {tax, {"HAIBUN", HAIBUN}}}};
        case SummaryUnit::DepartmentGroup: {
            // One run per department of group BCODE within SCODE, so each department gets its own
            // row set. An empty group gives no runs.
            std::vector<Run> runs;
            for (const std::string& department :
                 Departments(sql::kGroupDepartments, BCODE, SCODE, false))
                runs.push_back({sql::kSisanhyoBumonOfGroup,
                                {{"SCODE", SCODE}, {"BCODE", department}},
                                {tax, {"HAIBUN", HAIBUN}}});
            return runs;
        }
        default:
            // An unhandled unit yields no runs, so BuildTrialBalance gets the total lines and no
            // row sets.
            return {};
    }
}

std::vector<Run> MedicalRuns(const std::string& SCODE, const std::string& BCODE, std::int32_t TAX,
                             SummaryUnit unit, std::int32_t HAIBUN, std::int32_t division) {
    const std::pair<std::string, std::int32_t> tax{"TAX", TAX};
    const bool noDepartment = TrimWide(BCODE).empty();
    switch (unit) {
        case SummaryUnit::Company:
            if (noDepartment) return {{sql::kMedicalSisanhyo, {}, {tax}}};
            return {{sql::kMedicalSisanhyoBumonGokei, {{"BCODE", BCODE}}, {tax}}};
        case SummaryUnit::BranchGroup:
            // Division-level statements bind JIGYOU to the caller's division, with or without a
            // department.
            if (noDepartment)
                return {{sql::kMedicalSisanhyoDivision, {}, {tax, {"JIGYOU", division}}}};
            return {{sql::kMedicalSisanhyoBumonGokeiDivision,
                     {{"BCODE", BCODE}},
                     {tax, {"JIGYOU", division}}}};
        case SummaryUnit::Branch:
            return {{sql::kMedicalSisanhyoSisetu, {{"SCODE", SCODE}}, {tax}}};
        case SummaryUnit::Department:
            return {{sql::kMedicalSisanhyoBumon,
                     {{"SCODE", SCODE}, {"BCODE", BCODE}},
                     {tax, {"HAIBUN", HAIBUN}}}};
        case SummaryUnit::DepartmentGroup: {
            std::vector<Run> runs;
            for (const std::string& department :
                 Departments(sql::kMedicalGroupDepartments, BCODE, SCODE, true))
                runs.push_back({sql::kMedicalSisanhyoBumon,
                                {{"SCODE", SCODE}, {"BCODE", department}},
                                {tax, {"HAIBUN", HAIBUN}}});
            return runs;
        }
        case SummaryUnit::FacilityGroup:
            // For a facility group, SCODE holds the group code and is bound as GCODE.
            return {{sql::kMedicalSisanhyoGroup, {{"GCODE", SCODE}}, {tax}}};
        default:
            return {};
    }
}

bool HasFoundationFund() {
    // The comparison is made in Shift_JIS, so the flag is set only when the value read equals 有.
    return GetHoukoku("法人概要", "基金", kRegText, Utf8ToSjis("無")) == Utf8ToSjis("有");
}

// Medical: which total lines the load takes, and the division lines.
void PrepareMedicalTotals(TrialBalanceLoad& load, const std::string& SCODE, SummaryUnit unit,
                          std::int32_t statementKind, std::int32_t division) {
    load.hasFoundationFund = HasFoundationFund();
    // Whole-company and facility-group loads use total lines of statement kind 2 and division 0.
    // counts[i] holds the facilities found for divisions[i], restricted to group SCODE for a
    // facility group.
    if (unit == SummaryUnit::Company || unit == SummaryUnit::FacilityGroup) {
        load.totalLineStatementKind = 2;
        load.totalLineDivision = 0;
        std::array<std::int64_t, 4> counts{};
        const std::int32_t divisions[] = {8, 4, 2, 1};
        for (int i = 0; i < 4; ++i) {
            if (unit == SummaryUnit::FacilityGroup)
                counts[i] = CountOf({sql::kFacilitiesOfDivisionInGroup,
                                     {{"GCODE", SCODE}},
                                     {{"JIGYOU", divisions[i]}}});
            else
                counts[i] = CountOf({sql::kFacilitiesOfDivision, {}, {{"JIGYOU", divisions[i]}}});
        }
        load.divisionFacilityCounts = counts;
        return;
    }
    load.totalLineStatementKind = statementKind;
    load.totalLineDivision = division;
    // Division 0 means the facility's own division is looked up by SCODE; if no row comes back, it
    // stays 0.
    if (division == 0) {
        auto st = Open({sql::kFacilityDivision, {{"SCODE", SCODE}}, {}});
        if (st->Fetch()) {
            load.totalLineDivision = st->getInt32(0);
            st->Close();
        }
    }
}

}  // namespace

bool LoadTrialBalance(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                      const std::string& SCODE, const std::string& BCODE, std::int32_t TAX,
                      SummaryUnit unit, std::int32_t layout, std::int32_t statementKind,
                      std::int32_t HAIBUN, std::int32_t division, std::int32_t /*ZENTAX*/,
                      bool genkaUse) {
    // This check sits outside the try, so the invalid_argument reaches the caller before the
    // transaction is touched.
    if (layout != kLayoutNormal)
        throw std::invalid_argument("LoadTrialBalance: only the normal layout is supported");
    const bool medical = IsMedicalCodeSystem();
    FbTransaction& tx = DM().IBTransactionDATSS;

    TrialBalanceLoad load;
    load.statementKind = statementKind;
    load.unit = unit;
    load.layout = layout;
    load.genkaUse = genkaUse;
    load.division = division;
    std::vector<TotalLineRow> totalLines;
    std::vector<std::vector<TrialBalanceRow>> rowSets;
    bool ok = true;
    try {
        // Every load reads one consistent state of the books.
        if (tx.active()) tx.Commit();
        tx.Start();
        std::string_view totalsSql = sql::kTotalLines;
        if (medical) {
            PrepareMedicalTotals(load, SCODE, unit, statementKind, division);
            // The total-line statement depends on totalLineDivision, which is set only by
            // PrepareMedicalTotals, so that call must come first.
            totalsSql = sql::TotalLinesOfDivision(load.totalLineDivision);
        }
        totalLines = FetchTotalLines(totalsSql);
        const std::vector<Run> runs = medical
                                          ? MedicalRuns(SCODE, BCODE, TAX, unit, HAIBUN, division)
                                          : GeneralRuns(SCODE, BCODE, TAX, unit, HAIBUN);
        for (const Run& run : runs) {
            // The row set is appended before fetching, so rows read before a failure stay in
            // rowSets.
            rowSets.emplace_back();
            FetchRows(run, rowSets.back());
        }
        tx.Commit();
    } catch (const EFbError& e) {
        tx.RollbackQuietly();
        // A database error is shown with ShowCalcError and turns the result false; it does not
        // propagate.
        ShowCalcError(e, "試算表読込", false);
        ok = false;
    } catch (const std::exception& e) {
        tx.RollbackQuietly();
        if (!IsColumnError(e)) throw;
        ShowLines(std::string("試算表読込,") + e.what(), MsgType::Error);
        ok = false;
    }
    // BuildTrialBalance runs even after a reported failure, using whatever was read. The return
    // value is the only sign that the data is incomplete.
    BuildTrialBalance(balances, sorts, totalLines, rowSets, load);
    return ok;
}

std::optional<TotalNameRow> LookupTotalName(const std::string& kgroup, std::int32_t division) {
    const bool medical = IsMedicalCodeSystem();
    FbTransaction& tx = DM().IBTransactionDATSS;
    try {
        // TxScope holds the lookup's transaction; scope.Commit is reached only when the read
        // succeeds.
        TxScope scope(tx);
        Run run{
            medical ? sql::kMedicalSignedLineName : sql::kSignedLineName, {{"KGROUP", kgroup}}, {}};
        // The medical lookup also binds JIGYOU to the division, so a line's name can differ per
        // division.
        if (medical) run.ints.emplace_back("JIGYOU", division);
        auto st = Open(run);
        std::optional<TotalNameRow> row;
        if (st->Fetch()) {
            row = TotalNameRow{st->getText("PLUSNAME"), st->getText("MINUSNAME"),
                               st->getInt32("MODIFY")};
            st->Close();
        }
        scope.Commit();
        return row;
    } catch (const EFbError& e) {
        ShowCalcError(e, "合計名称読込", false);
    } catch (const std::exception& e) {
        if (!IsColumnError(e)) throw;
        ShowLines(std::string("合計名称読込,") + e.what(), MsgType::Error);
    }
    // Reached after a reported error; a group with no row also yields nullopt, from the return
    // above.
    return std::nullopt;
}

PeriodContext CompanyPeriodContext(const StatementFacts& c) {
    PeriodContext context;
    context.dataKind = c.dataKind;
    context.KAISINO = c.inputStartMonth;
    // The two switches are read from the system settings on each call and count as on only when
    // they equal 1.
    context.tegataSousai = SysSettings().reg.KessanTegataSousai == 1;
    context.kingakuPlus = SysSettings().def.KingakuPlus == 1;
    context.yearEndSlot = c.yearEndSlot;
    context.retainedEarningsCode = c.retainedEarningsCode;
    // The period computation gets LookupTotalName itself, so total names are read from the
    // database only when it asks for them.
    context.totalName = LookupTotalName;
    return context;
}

}  // namespace rendo
