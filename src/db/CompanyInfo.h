// The company information of the open data set: its ACCDEF1 row, the period
// figures derived from it, the data set's codes for the accounts the program
// treats specially, a few basic settings and the data version. Read right
// after the user database is opened; read by the balance computation and the
// export throughout.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "calendar/Date.h"
#include "controls/DataKind.h"

namespace rendo {

// An account the program knows by its fixed name (ACCDEF2): the data set's
// own account code and the code the user sees.
struct SystemCode {
    std::string KCODE;
    std::string USERCODE;
    friend bool operator==(const SystemCode&, const SystemCode&) = default;
};

// Texts are Shift_JIS bytes as stored, except the two kind names (UTF-8, for
// display). Dates are day counts; 0 where a date is not recorded. The ACCDEF1
// columns keep their names; what is derived names its fact (the naming rule
// is at TDataInfomationRec).
struct CompanyInfoRec {
    std::int32_t GROUPID = 0;
    std::string ENTTEXT, SERIAL;
    std::int32_t TANTOU = 0, GYOUSHU = 0;
    DataKind DATATYPE = DataKind::None;
    std::string dataKindName;
    std::int32_t CODETYPE = 0;
    std::string codeKindName;
    std::string SCODE1, SCODE2, SKANA, SHOUGOU, POST, ADD1, ADD2, TEL;
    std::string AO_ADD1, AO_ADD2, AO_KANA, AO_SIMEI, AO_GYOUSHU, AO_YAGO, AO_KANYU, AO_TEL,
        AO_SHOKUGYO1, AO_SHOKUGYO2;
    std::string MAIL;
    Date zzKISHU = 0, zKISHU = 0;
    std::int32_t NENDO = 0;
    Date KISHU = 0, KIMATU = 0, KAISI = 0;
    std::int32_t SIME = 0, KAISINO = 0;

    // Derived from the fiscal year (slot index, slot number, month counts).
    std::int32_t inputStartSlot = 0;
    std::int32_t yearEndSlot = 0;
    std::int32_t monthsToInputStart = 0;
    std::int32_t monthsToYearEnd = 0;

    std::int32_t GENGOU_FLG = 0, GENGOU_HOSEI = 0;
    std::string GENGOU_NAME;
    std::string YAKUMEI1, YAKUMEI2, YAKUMEI3;
    // Tax rates in whole numbers (OLD_TAX_RATE1 is [0]).
    std::array<std::int64_t, 5> OLD_TAX_RATE{}, NEW_TAX_RATE{};
    std::array<Date, 5> CHG_DAYS{};
    Date KANSA_FIXDATE = 0, KANSA_DATE = 0;
    std::int32_t CALCU = 0, TAXU_HASUU = 0, TAXH_HASUU = 0;
    std::int32_t TAXDEFUH = 0;  // 0 tax-inclusive, 1 tax-exclusive bookkeeping
    std::int32_t TAXKANNI = 0, TAXJIGYOU = 0;
    std::int32_t GENKAPRINT = 0, KANSA_LOCK = 0, TEGATADICSW = 0;
    std::int32_t KESSAN_KIKAN = 0, CASHFLOW_KIKAN1 = 0, CASHFLOW_KIKAN2 = 0;
    std::int32_t CASHFLOWSW = 0, SDAI_HASUU1 = 0, SDAI_HASUU2 = 0, SDAI_HASUU3 = 0;
    std::int32_t CONVERT = 0, SHOUHYOU = 0;
    std::int32_t SITEN = 0, BUMON = 0;
    std::int32_t DATALOCK = 0;
    std::string FUMEI_KCODE;
    std::int32_t GENKA_USE = 0;
    std::array<std::string, 6> GENKA_HWORD;  // GENKA_HWORD1 is [0]
    std::int32_t KURIKOSI1 = 0, KURIKOSI2 = 0;

    // PLUSNAME of the total lines 5880, 5580, 5680, 5780 and 5688.
    std::array<std::string, 5> totalNames;
    bool isMedical = false;  // medical corporation with code kind 1

    SystemCode cash;                // 現金
    SystemCode taxPaid;             // 仮払消費税
    SystemCode taxReceived;         // 仮受消費税
    SystemCode retainedEarnings;    // 繰越利益剰余金 (medical: 前期繰越利益)
    SystemCode sundry;              // 諸口
    SystemCode notesReceivable;     // 受取手形
    SystemCode discountedNotes;     // 割引手形
    SystemCode endorsedNotes;       // 裏書手形
    SystemCode drawings;            // 事業主貸
    SystemCode contributions;       // 事業主借
    SystemCode capital;             // 元入金
    SystemCode salaries;            // 給料
    SystemCode bonuses;             // 賞与
    SystemCode bonusProvision;      // 賞与引当金繰入額
    SystemCode retirementBenefits;  // 退職給付費用
    std::string fumeiUserCode;      // user code of FUMEI_KCODE

    // ACCREG "基本設定" (and "減価償却設定").
    std::int32_t kakoMeisaiTorikomi = 0;  // 過去明細取り込み
    std::int32_t gassanKubun = 0;         // 合算データ区分
    std::int32_t gassanCount = 0;         // 合算データ数
    std::int32_t ikkatuZeinuki = 0;       // 一括税抜処理: read, but always 0 here
    std::int32_t kamokuCodeDigits = 0;    // 科目コード桁数
    std::int32_t hojoCodeDigits = 0;      // 補助コード桁数
    std::int32_t bumonCodeDigits = 0;     // 部門コード桁数
    std::int32_t teiritu250 = 0;          // 250%定率法で償却する経過措置
    std::int32_t teiritu200 = 0;          // 200%定率法で償却する経過措置
    std::int32_t printPeriodUse = 0;      // 印刷用期間使用区分
    Date printPeriodStart = 0;            // 印刷用期間（期首）
    Date printPeriodEnd = 0;              // 印刷用期間（期末）
    std::int32_t kobetuGenkaUse = 0;      // 個別原価使用区分
    std::string kobetuGenkaName;          // 個別原価別名 (Shift_JIS)
    std::int32_t kobetuGenkaCodeDigits = 0;
    std::int32_t sharpUse = 0;  // ＃USE, for the backup and restore work

    std::int32_t MAJOR = 0, MINOR1 = 0, MINOR2 = 0;  // data version
};

// The process-wide record; keeps the last data set's values until the next read.
CompanyInfoRec& CompanyInfo();

// Reads everything above from the open user database. Failures are reported
// here (database errors to the error reporter, others as a message with
// detail) and give false; the record may then be partly filled.
bool fnGetAccInfo();

// Data kind and code kind names (UTF-8); both throw std::runtime_error for
// kinds this program does not handle.
std::string GetDataTypeName(DataKind dataKind);
std::string GetCodeTypeName(DataKind dataKind, std::int32_t codeType, bool combined);

// One column of ACCTOTALNAME for a group: the last row's value, empty when
// there is none or on a (reported) failure. Shift_JIS.
std::string fnGetAccTotalName(const std::string& group, const std::string& column);

// The data set's codes of an account known by its fixed name (UTF-8); empty
// when ACCDEF2 has no such name. Database errors are reported and rethrown.
SystemCode SetSystemCode(const std::string& accountNameUtf8);

// The user code of an account code; empty for a blank code or an unknown
// account. Errors propagate.
std::string GetUserCode(const std::string& accountCode);

// The code-system choice of the balance engine, told the medical flag at
// every read. The engine sits above the data layer, so it is installed by
// whoever wires the two together (the application at start-up).
void SetCodeSystemSelector(std::function<void(bool isMedical)> select);

}  // namespace rendo
