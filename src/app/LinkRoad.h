// One link run from start-up to the closing sequence, step by step, without
// a window. The wizard's pages and the batch program walk the same road
// through this controller: each step says what the front end does next, and
// the controller keeps the run's state and its outcome.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LinkRun.h"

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

// The name the data selection is registered under.
inline constexpr const char* kSelectionDialogName = "SzDataSenkaku";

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
    // operator was logged off again).
    bool AfterLogon();

    // Page 2, "データ選択を開く": gives up an open data set, then runs the
    // selection loop. openSelection runs the data selection with the
    // parameter text and returns its result (1 chosen).
    SelectionOutcome SelectData(const std::function<int(const std::string&)>& openSelection);
    // The same through the dialog registered as kSelectionDialogName.
    SelectionOutcome SelectData();
    // The batch program's choice: a data folder checked as the selection
    // checks a chosen row, then opened as the loop opens it, without asking
    // again (a refusal ends the run).
    SelectionOutcome OpenFolder(const std::string& folder);
    bool dataSetOpen() const { return open_; }

    // The facts of the open data set for page 2, "item=value", UTF-8.
    std::vector<std::string> DataInfoLines() const;

    // Leaving page 2: refused (warning shown) without a data set; otherwise
    // the data set is copied into the exporter and the period set up.
    PageMove LeaveDataPage();
    const TRunPeriod& period() const { return period_; }
    // The end cell the operator chose; the start stays at the data's start.
    EndSlotCheck SetEndSlot(int slot);
    void SetTaxMode(int taxMode);
    // Leaving page 3: in parent mode (no file page) the summary is made here.
    PageMove LeavePeriodPage();
    // Leaving page 4: the file field must name a file, which must be a place
    // a link file may go; then the summary is made.
    PageMove LeaveFilePage(const std::string& fieldText);
    // The field may not be blank ("中間ﾌｧｲﾙが指定されていません。…").
    bool CheckFileField(const std::string& fieldText);
    // Copies the period, tax mode and (outside parent mode) the file path
    // into the exporter and makes the summary lines (UTF-8).
    void MakeSummary(const std::string& linkFilePath);
    const std::vector<std::string>& summary() const { return summary_; }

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
    bool Started();
    void GiveUpDataSet();

    std::unique_ptr<StartupController> app_;
    std::unique_ptr<TDataSentakuListCtl> list_;
    TRunPeriod period_;
    std::vector<std::string> summary_;
    RunOutcome outcome_ = RunOutcome::Failed;
    bool loggedOn_ = false;
    bool open_ = false;
    bool chosen_ = false;    // dataFolder names the data set of this run
    bool created_ = false;   // this run wrote the link file
    bool finished_ = false;  // the finish ran
    bool closed_ = false;
    platform::TOpenedTarget written_;  // where this run wrote the link file
};

}  // namespace rendo
