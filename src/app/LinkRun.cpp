/*
 * Carries out the steps of a link run for the controller: opening a data set with its checks,
 * copying the company and the choices into the exporter, the summary lines and the export itself.
 * Errors are counted by comparing ErrorsShown with a baseline taken by BeginRunErrors each time a
 * data set is opened. PageCheckScope sets aside the messages shown by page checks. RunExport and
 * RunStandsAfterClose both consult RunHadErrors, so any other error message after the baseline
 * fails the export and removes a file already written.
 */
#include "app/LinkRun.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/LinkTarget.h"
#include "app/LogonSession.h"
#include "calendar/MonthArithmetic.h"
#include "calendar/PeriodSlots.h"
#include "controls/DateTexts.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "db/CompanyInfo.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "env/AppEnvironment.h"
#include "export/ComDataExport.h"
#include "export/DataExportError.h"
#include "export/StatementFacts.h"
#include "export/XmlSaveDoc.h"
#include "platform/Path.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

const char* kRequiredDataVersion = "8.0.0";

// OK gives Reselect; any other answer, such as Cancel, gives GiveUp.
DataSetOpen Ask(const std::string& text) {
    const int answer = ShowMessage(text, MsgType::Confirmation, Btn::Ok | Btn::Cancel);
    return answer == mrOk ? DataSetOpen::Reselect : DataSetOpen::GiveUp;
}

const char* kConnectFailed =
    "データの接続に失敗しました。\rデータ選択画面を開き、別のデータを選択しますか？\r";

}  // namespace

DataSetOpen OpenDataSet(const std::string& folder, bool* open, CompanyInfoRec* company) {
    TDM& dm = DM();
    // The baseline is reset on each open attempt, so errors from earlier attempts no longer count
    // against the run.
    BeginRunErrors();
    *open = dm.fnAccDatConnected(AppEnvironment().hostName, folder, true);
    // The connection failed, so there is nothing to close.
    if (!*open) return Ask(kConnectFailed);
    // A refused data set is asked about, then given back.
    const auto refuse = [open, &folder](const std::string& question) {
        const DataSetOpen r = Ask(question);
        CloseDataSet(folder);
        *open = false;
        return r;
    };

    if (!fnGetAccInfo()) return refuse(kConnectFailed);
    bool allowed = false;
    // An exception from the rights check counts as having no right.
    try {
        allowed = HasDataRight();
    } catch (const std::exception&) {
        allowed = false;
    }
    if (!allowed)
        return refuse(
            "このデータを扱う権限がありません。\rデータ選択画面を開き、別のデータを選択しますか？"
            "\r");
    const std::string version = dm.fnGetDataBaseVer();
    // Versions below kRequiredDataVersion are refused.
    if (!TComDataExport::VersionAtLeast(version, kRequiredDataVersion))
        return refuse(
            std::string(
                "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:") +
            kRequiredDataVersion +
            "以降のデータを選択して下さい。\r\rデータ選択画面を開き、別のデータを選択しますか？\r");
    // The run takes the company's facts here, once.
    *company = CompanyInfo();
    return DataSetOpen::Accepted;
}

void CloseDataSet(const std::string& folder) {
    DM().fnAccDatDisconnected(folder, true, false);
}

namespace {
unsigned g_errorsAtStart = 0;
unsigned g_setAside = 0;  // shown by page checks since the start
}  // namespace

void BeginRunErrors() {
    g_errorsAtStart = ErrorsShown();
    g_setAside = 0;
    ClearDamageReported();
}

bool RunHadErrors() {
    // For example, with a baseline of 3, 5 messages shown and 2 set aside, 5 - 2 = 3 means no
    // errors. A failed state write counts as an error whatever the count.
    return ErrorsShown() - g_setAside != g_errorsAtStart || StateWriteFailed();
}

PageCheckScope::PageCheckScope() : before_(ErrorsShown()) {}

PageCheckScope::~PageCheckScope() {
    // Adds the messages shown during this scope's life, so warnings from a page check do not fail
    // the run.
    g_setAside += ErrorsShown() - before_;
}

bool RunStandsAfterClose(TComDataExport& exp, bool created,
                         const platform::TOpenedTarget* written) {
    // With errors, a file this run created is removed, through its opened target when known and
    // otherwise by path, ignoring a removal failure. The result is false whether or not a file was
    // created.
    if (!RunHadErrors()) return true;
    if (created) {
        if (written) {
            platform::RemoveTargetFile(*written);
        } else {
            std::error_code ec;
            std::filesystem::remove(exp.linkFilePath, ec);
        }
        ShowMessage(kLinkFileFailed, MsgType::Error, Btn::Ok);
    }
    return false;
}

void CheckDamageAfterFailure(const std::string& folder) {
    // Acts only on damage reported since the last clear, and clears it first, so a second call
    // does nothing.
    if (!DamageReported()) return;
    ClearDamageReported();
    const auto& env = AppEnvironment();
    // No check is made without a folder, or when the environment already marks the data as
    // damaged.
    if (folder.empty() || env.dataDamaged) return;
    DM().CheckDataDamage(env.hostName, folder, true, false);
}

SlotPeriod TakeSelection(TComDataExport& exp, const CompanyInfoRec& ci, const std::string& folder) {
    exp.selectionDataFolder = folder;
    exp.tradeName = ci.SHOUGOU;
    exp.fiscalYear = ci.NENDO;
    exp.yearStart = ci.KISHU;
    exp.yearEnd = ci.KIMATU;
    exp.closingDay = ci.SIME;
    exp.statement = StatementFactsOf(ci);
    exp.dataKind = ci.DATATYPE;
    exp.codeType = ci.CODETYPE;
    exp.incomeKind = 0;
    if (ci.DATATYPE == DataKind::Individual)
        exp.incomeKind = ci.CODETYPE == 2 ? 3 : ci.CODETYPE == 4 ? 4 : 1;
    // The period runs from the company's input start slot to its year-end slot.
    return SlotPeriod::OfYear(ci.inputStartSlot, ci.yearEndSlot);
}

void ApplyChoices(TComDataExport& exp, const SlotPeriod& period, TaxMode taxMode, bool parentMode,
                  const std::string& linkFilePath, const std::string& documentsFolder) {
    exp.period = period;
    exp.taxMode = taxMode;
    // In parent mode the exporter's link file path is left as it was.
    if (parentMode) return;
    std::string path = linkFilePath;
    // A bare file name goes into the documents folder: "a.xml" becomes JoinPath(documentsFolder,
    // "a.xml"). A path with a folder is kept as typed.
    if (ExtractFolder(path).empty()) path = JoinPath(documentsFolder, path);
    exp.linkFilePath = path;
}

std::vector<std::string> SummaryLines(const TComDataExport& exp, bool parentMode) {
    std::vector<std::string> lines;
    lines.push_back("【連動元情報】");
    lines.push_back(" 会社名        : " + SjisToUtf8(exp.tradeName));
    // A fiscal year of zero or less is shown as "-".
    lines.push_back(exp.fiscalYear > 0
                        ? " 会計年度      : " + std::to_string(exp.fiscalYear) + " 期"
                        : std::string(" 会計年度      : - 期"));
    lines.push_back(" 会計期間      : " + FormatKanjiDate("yyyy年m月d日", 1, exp.yearStart) +
                    " ～ " + FormatKanjiDate("yyyy年m月d日", 1, exp.yearEnd));

    lines.emplace_back();
    lines.push_back("【計算条件】");
    auto monthDate = [&](int k) { return ClosingDate(k, exp.closingDay, exp.yearStart); };
    const SlotPeriod& period = exp.period;
    // The slot's entry in MonthsThroughSlot, less one, is the month offset handed to ClosingDate
    // with the closing day and the year start.
    const int startMonth = MonthsThroughSlot[period.startCell] - 1;
    // A single cell shows one month; a range shows its end with a two-digit year.
    if (period.startCell == period.endCell) {
        lines.push_back(" 計算対象期間  : " +
                        FormatKanjiDate("yyyy年m月", 1, monthDate(startMonth)));
    } else {
        const int endMonth = MonthsThroughSlot[period.EndMonthCell()] - 1;
        lines.push_back(
            " 計算対象期間  : " + FormatKanjiDate("yyyy年m月", 1, monthDate(startMonth)) + " ～ " +
            FormatKanjiDate("yy年m月", 1, monthDate(endMonth)));
    }
    lines.push_back(exp.taxMode == TaxMode::Inclusive ? " 消費税計算区分: 税込み"
                                                      : " 消費税計算区分: 税抜き");

    // The file section is left out in parent mode, just as ApplyChoices sets no path there.
    if (!parentMode) {
        lines.emplace_back();
        lines.push_back("【中間ﾌｧｲﾙ】");
        lines.push_back(" " + exp.linkFilePath);
    }
    return lines;
}

ExportResult RunExport(TComDataExport& exp, platform::TOpenedTarget* written) {
    // An error since the baseline stops the export before the target is even accepted.
    if (RunHadErrors()) return ExportResult::Failed;
    // Checked and written as one: the file goes into the folder the check
    // looked at, whatever becomes of the path meanwhile.
    std::optional<platform::TOpenedTarget> target = AcceptLinkTarget(exp.linkFilePath);
    if (!target) return ExportResult::Failed;
    try {
        // The sections are written in the order header, basic, data, into a document declared as
        // Shift_JIS.
        TXmlSaveDoc doc("1.0", "Shift_JIS", "");
        exp.WriteSystemHeader(doc);
        exp.WriteBasicSection(doc);
        exp.WriteData(doc);
        // A figure the books could not give is no figure at all.
        if (RunHadErrors()) return ExportResult::Failed;
        doc.SaveToFile(*target);
        // The target is handed to the caller only after a successful save, so a failed save leaves
        // written untouched.
        if (written) *written = std::move(*target);
        return ExportResult::Created;
    } catch (const EDataExportError& e) {
        ShowMessage(e.ShownText(), MsgType::Error, Btn::Ok);
    } catch (const std::system_error& e) {
        ShowFileFailure("中間ファイルを書き込めませんでした。", exp.linkFilePath, e.code(),
                        e.what());
    } catch (const std::exception& e) {
        LogFileError(exp.linkFilePath + " : " + e.what());
        ShowMessage("中間ファイルの作成中に予期しないエラーが発生しました。\r" + exp.linkFilePath,
                    MsgType::Error, Btn::Ok);
    }
    return ExportResult::Failed;
}

}  // namespace rendo
