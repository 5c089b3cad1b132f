// The steps of one link run that need no window: opening and checking the
// chosen data set, carrying it into the exporter, the summary, the export,
// and giving the data set up again. The wizard and the batch program call
// the same functions in the same order.
#pragma once

#include <string>
#include <vector>

#include "calendar/SlotPeriod.h"
#include "export/TaxMode.h"
#include "platform/FileTarget.h"

namespace rendo {

class TComDataExport;
struct CompanyInfoRec;

enum class DataSetOpen {
    Accepted,  // open, readable, allowed and recent enough
    Reselect,  // refused; the operator asked to choose again
    GiveUp,    // refused; the operator gave the selection up
};

// Opens the data set in folder (use recorded), reads its company information
// and checks the operator's right and the data version, asking what to do on
// every refusal. Leaves the user database open only when accepted, and then
// gives its company information in *company. *open tells whether a user
// database was left open.
DataSetOpen OpenDataSet(const std::string& folder, bool* open, CompanyInfoRec* company);

// Closes the open user database of folder, writing its data information.
void CloseDataSet(const std::string& folder);

// The failure of a run that was to write the link file.
inline constexpr const char* kLinkFileFailed = "中間ファイルの作成に失敗しました。\r";

// Every error message the run's work shows from the opening of the data set
// on belongs to the run (OpenDataSet starts the count): a run that reported
// one fails, whether or not the step that reported it carried on. So does a
// run in which a write of the program's state failed, whenever that was.
void BeginRunErrors();
bool RunHadErrors();

// A page's check of what the operator entered. Its refusals are answered by
// correcting the page, so the errors it shows are set aside from the run's;
// the finish checks again what it writes. Also the preview's CSV copy, which
// the link file does not depend on.
class PageCheckScope {
public:
    PageCheckScope();
    ~PageCheckScope();
    PageCheckScope(const PageCheckScope&) = delete;
    PageCheckScope& operator=(const PageCheckScope&) = delete;

private:
    unsigned before_;
};

// After the data set was given back. An error reported while closing
// withdraws the link file this run wrote (what it was read from failed), and
// the run fails: false, the file removed and the failure shown. created
// says whether the run had written the file.
// written is where the file went (removed there; by its path without it).
bool RunStandsAfterClose(TComDataExport& exporter, bool created,
                         const platform::TOpenedTarget* written = nullptr);

// After a failed run whose errors said a database file is damaged: the
// data set in folder is validated and, when damaged, marked in the data list
// and its data information, so that nobody takes it further. Call it after
// the data set was given back (closing would otherwise write its state over
// the mark) and while the system database is still open.
void CheckDamageAfterFailure(const std::string& folder);

// Copies the accepted data set in folder and its company's facts into the
// exporter and gives the period the panel starts with (start fixed at the
// data's start, end at the year end).
SlotPeriod TakeSelection(TComDataExport& exporter, const CompanyInfoRec& company,
                         const std::string& folder);

// Copies the period, the tax mode and (outside parent mode) the link file
// path into the exporter. A path without a folder is a name in the
// Documents folder.
void ApplyChoices(TComDataExport& exporter, const SlotPeriod& period, TaxMode taxMode,
                  bool parentMode, const std::string& linkFilePath,
                  const std::string& documentsFolder);

// The summary lines (UTF-8) of what the exporter carries.
std::vector<std::string> SummaryLines(const TComDataExport& exporter, bool parentMode);

enum class ExportResult { Created, Failed };

// Writes the link file; a failure's reason was shown. A target that
// AcceptLinkTarget refuses is never written, nor is anything written when
// the run has reported an error. The file goes into the folder the check
// opened; written (when given) receives that target.
ExportResult RunExport(TComDataExport& exporter, platform::TOpenedTarget* written = nullptr);

}  // namespace rendo
