// One link run from start-up to the closing sequence, step by step, without
// a window. The wizard's pages and the batch program walk the same road
// through this controller: each step says what the front end does next, and
// the controller keeps the run's state and its outcome.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LinkPreview.h"
#include "app/LinkRun.h"
#include "db/CompanyInfo.h"

namespace rendo {

class StartupController;
class TComDataExport;
class TDataSentakuListCtl;

// What the process reports: to a parent program and as the exit status.
enum class RunOutcome { Created = 0, Cancelled = 1, Failed = 2 };

// Whether a page may be left forward.
enum class PageMove { Stay, Next };

enum class SelectionOutcome {
    Accepted,     // a data set is open and accepted
    NotSelected,  // nothing new is open (the reason, if any, was shown)
};

enum class EndSlotCheck { Accepted, OutOfRange };

// Runs the data selection with the parameter text; gives the folder of the
// chosen data set, or none when nothing was chosen.
using SelectionOpener = std::function<std::optional<std::string>(const std::string& params)>;

class TLinkRoad {
public:
    explicit TLinkRoad(std::string programFilePath);
    ~TLinkRoad();
    TLinkRoad(const TLinkRoad&) = delete;
    TLinkRoad& operator=(const TLinkRoad&) = delete;

    // Start-up: the single-instance guard, the command line, the product
    // information, the exporter and the environment. False: the process
    // ends (the reason was shown); Close() still runs.
    bool Start(const std::vector<std::string>& args);
    bool Start(const TCommandLine& cmd);

    // After the logon box (or the batch logon) logged the operator on: the
    // operator's settings and the era table. False: the run ends (the
    // operator was logged off again). The settings name the data set the
    // operator opened last: the selection starts from it.
    bool AfterLogon();

    // Page 2, "データ選択を開く": gives up an open data set, then runs the
    // selection loop with openSelection.
    SelectionOutcome SelectData(const SelectionOpener& openSelection);
    // The same through the registered data selection.
    SelectionOutcome SelectData();
    // The batch program's choice: a data folder checked as the selection
    // checks a chosen row, then opened as the loop opens it, without asking
    // again (a refusal ends the run).
    SelectionOutcome OpenFolder(const std::string& folder);
    bool dataSetOpen() const { return open_; }
    // The data folder of the run (empty: none).
    const std::string& dataFolder() const { return folder_; }
    // The company information of the accepted data set, as it was opened.
    const CompanyInfoRec& company() const { return company_; }

    // The facts of the open data set for page 2, "item=value", UTF-8.
    std::vector<std::string> DataInfoLines() const;

    // Leaving page 2: refused (warning shown) without a data set; otherwise
    // the data set is copied into the exporter and the period set up.
    PageMove LeaveDataPage();
    const SlotPeriod& period() const { return period_; }
    TaxMode taxMode() const { return taxMode_; }
    // The end cell the operator chose; the start stays at the data's start.
    EndSlotCheck SetEndCell(int cell);
    void SetTaxMode(TaxMode taxMode) { taxMode_ = taxMode; }
    // Leaving page 3: in parent mode (no file page) the summary is made here.
    PageMove LeavePeriodPage();
    // Leaving page 4: the file field must name a file, which must be a place
    // a link file may go; then the summary is made.
    PageMove LeaveFilePage(const std::string& fieldText);
    // The field may not be blank ("中間ﾌｧｲﾙが指定されていません。" and the
    // advice below).
    bool CheckFileField(const std::string& fieldText);
    // How the caller's user names the file, said under a blank field; the
    // wizard's operator fills it in and clicks [次へ].
    void SetFileAdvice(std::string advice) { fileAdvice_ = std::move(advice); }
    // Copies the period, tax mode and (outside parent mode) the file path
    // into the exporter and makes the summary lines (UTF-8).
    void MakeSummary(const std::string& linkFilePath);
    const std::vector<std::string>& summary() const { return summary_; }

    // Entering the last page: the figures computed (with the progress
    // window), checked, and compared with the file they will replace. The
    // finish writes these same figures. False: the computation failed (it
    // was shown) and the finish will fail.
    bool MakePreview();
    const LinkPreview& preview() const { return preview_; }
    // Before the finish: what the preview found is asked about. False: the
    // operator chose not to write; the page stays.
    bool ConfirmFinish();

    // The finish: writes the link file (with the progress window) and sets
    // the outcome. A failure was shown.
    ExportResult Finish();
    bool finished() const { return finished_; }

    // The run ends without a link file.
    void Cancel() { outcome_ = RunOutcome::Cancelled; }
    // A run that makes no link file ended well (a list, a cleared state).
    void Succeed() { outcome_ = RunOutcome::Created; }
    void Fail() { outcome_ = RunOutcome::Failed; }
    RunOutcome outcome() const { return outcome_; }

    // The closing sequence: the user database, the damage check after a
    // failure, the shared data set back to its server, the logoff, the
    // system database, the exporter and the parent. Runs once; gives the
    // final outcome (an error while closing fails the run).
    RunOutcome Close();

    StartupController& startup() { return *app_; }
    TComDataExport& exporter();
    bool parentMode() const;
    const std::string& documentsFolder() const;
    // The data-list model of the run, made on first use.
    TDataSentakuListCtl& List();

private:
    SelectionOutcome OpenSelected();
    DataSetOpen OpenChosen();
    bool Started();
    void GiveUpDataSet();
    // The global dataFolder follows: the operator's settings, the shared
    // data and the link file's check read it.
    void SetFolder(const std::string& folder);

    std::unique_ptr<StartupController> app_;
    std::unique_ptr<TDataSentakuListCtl> list_;
    std::string folder_;
    CompanyInfoRec company_;
    SlotPeriod period_;
    TaxMode taxMode_ = TaxMode::Inclusive;
    std::string fileAdvice_ = "指定してから[次へ]をｸﾘｯｸしてください。";
    std::vector<std::string> summary_;
    LinkPreview preview_;
    RunOutcome outcome_ = RunOutcome::Failed;
    bool loggedOn_ = false;
    bool open_ = false;
    bool chosen_ = false;    // folder_ names the data set of this run
    bool created_ = false;   // this run wrote the link file
    bool finished_ = false;  // the finish ran
    bool closed_ = false;
    platform::TOpenedTarget written_;  // where this run wrote the link file
};

}  // namespace rendo
