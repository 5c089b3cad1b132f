/*
 * Fills the process-wide company record from the open user database. fnGetAccInfo reads the single
 * ACCDEF1 row first, then derives from it the kind names, total-line names, medical flag and
 * period figures. It then looks up the specially treated accounts by their fixed names and reads
 * the basic settings and the data version. The whole read runs under a TxScope on
 * DM().IBTransactionDAT, and the lookup helpers open scopes of their own on that same transaction.
 * fnGetAccInfo and fnGetAccTotalName report failures and return false or empty; the other lookups
 * throw.
 */
#include "db/CompanyInfo.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "calendar/PeriodSlots.h"
#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/SettingsRegistry.h"
#include "db/StatementFactory.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// Shown when a data or code kind is not one this program handles; WithNumber appends the offending
// number.
constexpr const char* kDataTypeMessage =
    "このプログラムでは、該当のデータタイプを処理することが出来ません。";
constexpr const char* kCodeTypeMessage =
    "このプログラムでは、該当のコードタイプを処理することが出来ません。";

// Empty until SetCodeSystemSelector installs a function; fnGetAccInfo calls it only when set, so a
// read with none installed still works.
std::function<void(bool)>& CodeSystemSelector() {
    static std::function<void(bool)> select;
    return select;
}

// snprintf writes n into a 48-byte buffer, truncating anything longer. kDataTypeMessage with
// "(DataType=%d)" and 7 gives the message followed by (DataType=7).
std::string WithNumber(const char* message, const char* format, std::int32_t n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, n);
    return std::string(message) + buf;
}

// A null statement is taken as no connection to the user database and thrown as such, so callers
// can work through a reference.
FbStatement& Check(const std::unique_ptr<FbStatement>& st) {
    if (!st) throw std::runtime_error("ユーザーデータベースに接続されていません。");
    return *st;
}

// Probes by asking for the column's index. Only out_of_range counts as absent; any other exception
// from columnIndex propagates.
bool HasColumn(const FbStatement& st, std::string_view name) {
    try {
        st.columnIndex(name);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// Rates are kept as whole numbers, rounded half away from zero.
std::int64_t WholeRate(std::int64_t tenThousandths) {
    // The stored value is in ten-thousandths. 80000 gives (80000 + 5000) / 10000 = 8 and 85000
    // gives 9. -85000 gives (-85000 - 5000) / 10000 = -9, since integer division truncates toward
    // zero.
    const std::int64_t half = tenThousandths < 0 ? -5000 : 5000;
    return (tenThousandths + half) / 10000;
}

// Columns read without a test must be in the row. The tested ones differ in their fallback: optNum
// leaves the field as it was, SDAI_HASUU3 becomes 0, slot [5] of GENKA_HWORD stays as it was, and
// the KURIKOSI columns take TAXDEFUH, which is read earlier.
void ReadAccDef1Row(const FbStatement& st, CompanyInfoRec& c) {
    auto text = [&](const char* name) { return st.getText(name); };
    auto num = [&](const char* name) { return st.getInt32(name); };
    auto date = [&](const char* name) { return st.getDate(name); };
    auto optNum = [&](const char* name, std::int32_t& field) {
        if (HasColumn(st, name)) field = st.getInt32(name);
    };

    c.GROUPID = num("GROUPID");
    c.ENTTEXT = text("ENTTEXT");
    c.SERIAL = text("SERIAL");
    c.TANTOU = num("TANTOU");
    c.GYOUSHU = num("GYOUSHU");
    c.DATATYPE = DataKindOf(num("DATATYPE"));
    c.CODETYPE = num("CODETYPE");
    c.SCODE1 = text("SCODE1");
    c.SCODE2 = text("SCODE2");
    c.SKANA = text("SKANA");
    c.SHOUGOU = text("SHOUGOU");
    c.POST = text("POST");
    c.ADD1 = text("ADD1");
    c.ADD2 = text("ADD2");
    c.TEL = text("TEL");
    c.AO_ADD1 = text("AO_ADD1");
    c.AO_ADD2 = text("AO_ADD2");
    c.AO_KANA = text("AO_KANA");
    c.AO_SIMEI = text("AO_SIMEI");
    c.AO_GYOUSHU = text("AO_GYOUSHU");
    c.AO_YAGO = text("AO_YAGO");
    c.AO_KANYU = text("AO_KANYU");
    c.AO_TEL = text("AO_TEL");
    c.AO_SHOKUGYO1 = text("AO_SHOKUGYO1");
    c.AO_SHOKUGYO2 = text("AO_SHOKUGYO2");
    c.MAIL = text("MAIL");
    c.zzKISHU = date("ZZKISHU");
    c.zKISHU = date("ZKISHU");
    c.NENDO = num("NENDO");
    c.KISHU = date("KISHU");
    c.KIMATU = date("KIMATU");
    c.KAISI = date("KAISI");
    c.SIME = num("SIME");
    c.KAISINO = num("KAISINO");
    c.GENGOU_FLG = num("GENGOU_FLG");
    c.GENGOU_HOSEI = num("GENGOU_HOSEI");
    c.GENGOU_NAME = text("GENGOU_NAME");
    c.YAKUMEI1 = text("YAKUMEI1");
    c.YAKUMEI2 = text("YAKUMEI2");
    c.YAKUMEI3 = text("YAKUMEI3");
    // Columns suffixed 1 to 5 fill indices 0 to 4. The rates are rounded to whole numbers; the
    // change dates are stored as read.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        c.OLD_TAX_RATE[i] = WholeRate(st.getMoney("OLD_TAX_RATE" + n));
        c.NEW_TAX_RATE[i] = WholeRate(st.getMoney("NEW_TAX_RATE" + n));
        c.CHG_DAYS[i] = st.getDate("CHG_DAYS" + n);
    }
    c.KANSA_FIXDATE = date("KANSA_FIXDATE");
    c.KANSA_DATE = date("KANSA_DATE");
    c.CALCU = num("CALCU");
    c.TAXU_HASUU = num("TAXU_HASUU");
    c.TAXH_HASUU = num("TAXH_HASUU");
    c.TAXDEFUH = num("TAXDEFUH");
    c.TAXKANNI = num("TAXKANNI");
    c.TAXJIGYOU = num("TAXJIGYOU");
    c.GENKAPRINT = num("GENKAPRINT");
    c.KANSA_LOCK = num("KANSA_LOCK");
    c.TEGATADICSW = num("TEGATADICSW");
    // Columns that older data versions lack.
    optNum("KESSAN_KIKAN", c.KESSAN_KIKAN);
    optNum("CASHFLOW_KIKAN1", c.CASHFLOW_KIKAN1);
    optNum("CASHFLOW_KIKAN2", c.CASHFLOW_KIKAN2);
    c.CASHFLOWSW = num("CASHFLOWSW");
    c.SDAI_HASUU1 = num("SDAI_HASUU1");
    c.SDAI_HASUU2 = num("SDAI_HASUU2");
    c.SDAI_HASUU3 = HasColumn(st, "SDAI_HASUU3") ? num("SDAI_HASUU3") : 0;
    c.CONVERT = num("CONVERT");
    c.SHOUHYOU = num("SHOUHYOU");
    c.SITEN = num("SITEN");
    c.BUMON = num("BUMON");
    c.DATALOCK = num("DATALOCK");
    c.FUMEI_KCODE = text("FUMEI_KCODE");
    c.GENKA_USE = num("GENKA_USE");
    for (int i = 0; i < 5; ++i)
        c.GENKA_HWORD[i] = st.getText("GENKA_HWORD" + std::to_string(i + 1));
    if (HasColumn(st, "GENKA_HWORD6")) c.GENKA_HWORD[5] = text("GENKA_HWORD6");
    c.KURIKOSI1 = HasColumn(st, "KURIKOSI1") ? num("KURIKOSI1") : c.TAXDEFUH;
    c.KURIKOSI2 = HasColumn(st, "KURIKOSI2") ? num("KURIKOSI2") : c.TAXDEFUH;
}

// Must run after DATATYPE and isMedical are set, since they choose which accounts are looked up.
// The owner and medical payroll accounts are reset to empty first, so a kind that does not use
// them keeps no earlier codes. For a medical record, retainedEarnings is looked up again under
// 前期繰越利益, replacing the first lookup.
void ReadSpecialAccounts(CompanyInfoRec& c) {
    c.cash = SetSystemCode("現金");
    c.taxPaid = SetSystemCode("仮払消費税");
    c.taxReceived = SetSystemCode("仮受消費税");
    c.retainedEarnings = SetSystemCode("繰越利益剰余金");
    c.sundry = SetSystemCode("諸口");
    if (c.DATATYPE == DataKind::Corporation) {
        c.notesReceivable = SetSystemCode("受取手形");
        c.discountedNotes = SetSystemCode("割引手形");
        c.endorsedNotes = SetSystemCode("裏書手形");
    }
    c.drawings = c.contributions = c.capital = {};
    if (c.DATATYPE == DataKind::Individual) {
        c.drawings = SetSystemCode("事業主貸");
        c.contributions = SetSystemCode("事業主借");
        c.capital = SetSystemCode("元入金");
    }
    c.salaries = c.bonuses = c.bonusProvision = c.retirementBenefits = {};
    if (c.isMedical) {
        c.salaries = SetSystemCode("給料");
        c.bonuses = SetSystemCode("賞与");
        c.bonusProvision = SetSystemCode("賞与引当金繰入額");
        c.retirementBenefits = SetSystemCode("退職給付費用");
        c.retainedEarnings = SetSystemCode("前期繰越利益");
    }
}

std::int32_t RegInteger(const char* group, const char* key) {
    return GetAccReg(group, key, kRegInteger, "0").integer;
}

void ReadBasicSettings(CompanyInfoRec& c) {
    constexpr const char* kBasic = "基本設定";
    c.kakoMeisaiTorikomi = RegInteger(kBasic, "過去明細取り込み");
    // Only this setting's failure is absorbed, as 0; a failure in any other registry read here
    // ends fnGetAccInfo.
    try {
        c.gassanKubun = RegInteger(kBasic, "合算データ区分");
    } catch (...) {
        c.gassanKubun = 0;
    }
    c.gassanCount = RegInteger(kBasic, "合算データ数");
    RegInteger(kBasic, "一括税抜処理");
    c.ikkatuZeinuki = 0;  // this program always books tax as the data set does
    c.kamokuCodeDigits = RegInteger(kBasic, "科目コード桁数");
    c.hojoCodeDigits = RegInteger(kBasic, "補助コード桁数");
    c.bumonCodeDigits = RegInteger(kBasic, "部門コード桁数");
    c.teiritu250 = RegInteger("減価償却設定", "250%定率法で償却する経過措置");
    c.teiritu200 = RegInteger("減価償却設定", "200%定率法で償却する経過措置");
    c.printPeriodUse = RegInteger(kBasic, "印刷用期間使用区分");
    c.printPeriodStart = GetAccReg(kBasic, "印刷用期間（期首）", kRegDate, "0").date;
    c.printPeriodEnd = GetAccReg(kBasic, "印刷用期間（期末）", kRegDate, "0").date;
    c.kobetuGenkaUse = RegInteger(kBasic, "個別原価使用区分");
    // The default name is converted to Shift_JIS to match the stored texts the record holds.
    c.kobetuGenkaName = GetAccReg(kBasic, "個別原価別名", kRegText, Utf8ToSjis("個別原価")).text;
    c.kobetuGenkaCodeDigits = RegInteger(kBasic, "個別原価コード桁数");
    c.sharpUse = RegInteger(kBasic, "＃USE");
}

// The rows are sorted descending on all three parts, so the first row fetched is the highest
// version; an empty ACCVERSION leaves 0, 0, 0.
void ReadDataVersion(CompanyInfoRec& c) {
    auto st = NewQuery(kAccDat, false,
                       "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\n"
                       "ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
    FbStatement& q = Check(st);
    q.Execute();
    c.MAJOR = c.MINOR1 = c.MINOR2 = 0;
    if (q.Fetch()) {
        c.MAJOR = q.getInt32("MAJOR");
        c.MINOR1 = q.getInt32("MINOR1");
        c.MINOR2 = q.getInt32("MINOR2");
        q.Close();
    }
}

// A failed read wrote nothing, so what it started is committed.
void CommitQuietly(TxScope& scope, FbTransaction& tx) {
    // Does nothing unless this scope owns the transaction and it is still active. A failing commit
    // is swallowed, so the original error is the one reported.
    if (!scope.owned() || !tx.active()) return;
    try {
        tx.Commit();
    } catch (...) {
    }
}

// Accepts only non-empty names made of underscores and characters isalnum accepts: PLUSNAME
// passes, A,B fails. The cast to unsigned char keeps bytes above 127 from reaching isalnum as
// negative values.
bool IsIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (char ch : name) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (!std::isalnum(u) && ch != '_') return false;
    }
    return true;
}

}  // namespace

CompanyInfoRec& CompanyInfo() {
    static CompanyInfoRec info;
    return info;
}

void SetCodeSystemSelector(std::function<void(bool)> select) {
    CodeSystemSelector() = std::move(select);
}

std::string GetDataTypeName(DataKind dataKind) {
    switch (dataKind) {
        case DataKind::Corporation:
            return "法人";
        case DataKind::Individual:
            return "個人";
        case DataKind::MedicalCorporation:
            return "医療法人";
        default:
            throw std::runtime_error(
                WithNumber(kDataTypeMessage, "(DataType=%d)", DataKindNumber(dataKind)));
    }
}

// With combined, the data kind name is joined to the code kind name by ／, or stands alone when the
// code kind name is empty. Individual with 2 gives 個人／不動産, and Corporation with 1 gives 法人.
// Corporation and medical corporation accept only code kind 1, whose name is empty.
std::string GetCodeTypeName(DataKind dataKind, std::int32_t codeType, bool combined) {
    if (combined) {
        const std::string name = GetCodeTypeName(dataKind, codeType, false);
        std::string result = GetDataTypeName(dataKind);
        if (!name.empty()) result += "／" + name;
        return result;
    }
    switch (dataKind) {
        case DataKind::Corporation:
            if (codeType == 1) return "";
            throw std::runtime_error(WithNumber(kDataTypeMessage, "(CodeType=%d)", codeType));
        case DataKind::Individual:
            switch (codeType) {
                case 1:
                    return "一般";
                case 2:
                    return "不動産";
                case 3:
                    return "クリニック";
                case 4:
                    return "農業";
                default:
                    throw std::runtime_error(
                        WithNumber(kCodeTypeMessage, "(CodeType=%d)", codeType));
            }
        case DataKind::MedicalCorporation:
            if (codeType == 1) return "";
            throw std::runtime_error(WithNumber(kCodeTypeMessage, "(CodeType=%d)", codeType));
        default:
            throw std::runtime_error(
                WithNumber(kDataTypeMessage, "(DataType=%d)", DataKindNumber(dataKind)));
    }
}

// The column passes through IsIdentifier and is then spliced into the SQL text, while the group
// goes in as a parameter. The loop keeps the last fetched row's value. On any failure the result
// is cleared, the failure reported and an empty string returned.
std::string fnGetAccTotalName(const std::string& group, const std::string& column) {
    static const std::string kMessage = "集計名称の取得に失敗しました。";
    std::string result;
    try {
        // A column name cannot be a parameter; only plain names are taken.
        if (!IsIdentifier(column))
            throw std::invalid_argument("ACCTOTALNAME: invalid column " + column);
        TxScope scope(DM().IBTransactionDAT);
        auto st = NewQuery(kAccDat, false,
                           "SELECT " + column + " FROM ACCTOTALNAME\nWHERE KGROUP=:KGROUP");
        FbStatement& q = Check(st);
        q.SetText("KGROUP", group);
        q.Execute();
        while (q.Fetch()) result = q.getText(0);
        scope.Commit();
    } catch (const EFbError& e) {
        result.clear();
        ReportDbError(e, "TDM.fnGetAccTotalName", kMessage, true);
    } catch (const std::exception& e) {
        result.clear();
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    return result;
}

// The name is converted to Shift_JIS to match the stored KNAME. Only the first matching row is
// used, and an unknown name gives empty codes. Engine errors are reported, then rethrown; other
// exceptions pass unreported. Either way, a failure stops fnGetAccInfo's read.
SystemCode SetSystemCode(const std::string& accountNameUtf8) {
    try {
        TxScope scope(DM().IBTransactionDAT);
        auto st = NewQuery(kAccDat, false,
                           "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A\n"
                           "INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE)\n"
                           "WHERE A.KNAME=:NAME");
        FbStatement& q = Check(st);
        q.SetText("NAME", Utf8ToSjis(accountNameUtf8));
        q.Execute();
        SystemCode code;
        if (q.Fetch()) {
            code.KCODE = q.getText("KCODE");
            code.USERCODE = q.getText("USERCODE");
            q.Close();
        }
        scope.Commit();
        return code;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.SetSystemCode", "", true);
        throw;
    }
}

// A code that is blank after TrimWide returns empty without querying; otherwise errors propagate
// unreported.
std::string GetUserCode(const std::string& accountCode) {
    if (TrimWide(accountCode).empty()) return "";
    TxScope scope(DM().IBTransactionDAT);
    auto st = NewQuery(kAccDat, false, "SELECT USERCODE FROM KAMOKUMST\nWHERE KCODE=:KCODE");
    FbStatement& q = Check(st);
    q.SetText("KCODE", accountCode);
    q.Execute();
    std::string code;
    if (q.Fetch()) {
        code = q.getText(0);
        q.Close();
    }
    scope.Commit();
    return code;
}

// Order matters: ACCDEF1 feeds everything after it, and isMedical must be set before
// ReadSpecialAccounts uses it. The scope is optional so the handlers can tell whether it was
// created before committing what the read started.
bool fnGetAccInfo() {
    static const std::string kMessage = "基本情報の取得に失敗しました。\r";
    CompanyInfoRec& c = CompanyInfo();
    FbTransaction& tx = DM().IBTransactionDAT;
    std::optional<TxScope> scope;
    try {
        scope.emplace(tx);
        {
            auto st = NewQuery(kAccDat, false, "SELECT * FROM ACCDEF1");
            FbStatement& q = Check(st);
            q.Execute();
            if (!q.Fetch())
                throw std::runtime_error("基本設定(ACCDEF1)のレコードが見つかりませんでした。");
            ReadAccDef1Row(q, c);
            q.Close();
        }
        c.dataKindName = GetDataTypeName(c.DATATYPE);
        c.codeKindName = GetCodeTypeName(c.DATATYPE, c.CODETYPE, false);

        // Each lookup reports its own failure and leaves its name empty, so a missing total name
        // does not stop the read.
        static const char* const kTotalGroups[] = {"5880", "5580", "5680", "5780", "5688"};
        for (int i = 0; i < 5; ++i)
            c.totalNames[i] = fnGetAccTotalName(kTotalGroups[i], "PLUSNAME");

        c.isMedical = c.DATATYPE == DataKind::MedicalCorporation && c.CODETYPE == 1;
        if (CodeSystemSelector()) CodeSystemSelector()(c.isMedical);

        const FiscalYearFigures f =
            ComputeFiscalYearFigures(c.SIME, c.KISHU, c.KIMATU, c.KAISI, c.KAISINO);
        c.inputStartSlot = f.inputStartSlotIndex;
        c.yearEndSlot = f.yearEndSlot;
        c.monthsToInputStart = f.monthsToInputStart;
        c.monthsToYearEnd = f.monthsToYearEnd;

        ReadSpecialAccounts(c);
        c.fumeiUserCode = GetUserCode(c.FUMEI_KCODE);
        ReadBasicSettings(c);
        ReadDataVersion(c);
        scope->Commit();
        return true;
    } catch (const EFbError& e) {
        if (scope) CommitQuietly(*scope, tx);
        ReportDbError(e, "TDM.fnGetAccInfo", kMessage, true);
    } catch (const std::exception& e) {
        if (scope) CommitQuietly(*scope, tx);
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    return false;
}

}  // namespace rendo
