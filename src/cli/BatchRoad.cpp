#include "cli/BatchRoad.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "app/LinkRoad.h"
#include "app/LinkableData.h"
#include "app/LogonController.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "datalist/DataListRec.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuRows.h"
#include "datalist/DataStatusClear.h"
#include "db/DbErrorReport.h"
#include "db/FbWatchdog.h"
#include "env/AppEnvironment.h"
#include "export/ComDataExport.h"
#include "export/LinkPreviewTable.h"
#include "platform/CancelSignals.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

void Fail(const std::string& text) {
    ShowMessage(text, MsgType::Error, Btn::Ok);
}

// A cell on one line: a control character (a line break or a tab in a list
// name, say) would split the row or shift its columns, so it prints as a blank.
std::string OneLineCell(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto c = static_cast<unsigned char>(cell[i]);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < cell.size() &&
            (static_cast<unsigned char>(cell[i + 1]) & 0xE0) == 0x80) {
            out += ' ';
            ++i;
        } else {
            out += c < 0x20 || c == 0x7F ? ' ' : cell[i];
        }
    }
    return out;
}

// What went to standard output reached it; a closed pipe or a full disk is
// an error of the run, as any other.
bool OutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    const int error = errno;
    std::clearerr(stdout);
    const std::error_code ec(error, std::generic_category());
    LogFileError(std::string("standard output: ") + ec.message());
    Fail(std::string("標準出力に書き込めませんでした。\r") + FileErrorReason(ec));
    return false;
}

// One row of the selection grid as its visible columns, tab-separated, UTF-8.
std::string ListLine(const SentakuCells& cells) {
    std::string line = OneLineCell(cells[0]);
    for (size_t i = 1; i < cells.size(); ++i) line += '\t' + OneLineCell(cells[i]);
    return line;
}

class TerminateRequestScope {
public:
    TerminateRequestScope() {
        SetTerminateRequest([] { CancelFbWaits(); });
    }
    ~TerminateRequestScope() { SetTerminateRequest(nullptr); }
    TerminateRequestScope(const TerminateRequestScope&) = delete;
    TerminateRequestScope& operator=(const TerminateRequestScope&) = delete;
};

class Road {
public:
    Road(const std::string& program, const TBatchOptions& o) : road_(program), o_(o) {}

    // Every way out of a run passes the closing sequence, also an exception
    // that nothing below caught.
    int Run(const std::function<std::string()>& password) {
        // The database-error reporter says the program ends: whatever waits
        // for the server now stops, so that the walk reaches its next step,
        // sees the end there and goes on to the closing sequence.
        const TerminateRequestScope terminate;
        try {
            Walk(password);
        } catch (const std::exception& e) {
            Unexpected(e.what());
        } catch (...) {
            Unexpected("unknown exception");
        }
        // A signal cut the step it came in (a wait for the server ends with
        // an error): the run was cancelled all the same.
        if (platform::CancelRequested() && road_.outcome() != RunOutcome::Created) road_.Cancel();
        try {
            const int status = static_cast<int>(road_.Close());
            return status == 0 && checkFailed_ ? kExitCheckFailed : status;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane-rendo-batch: %s\n", e.what());
        } catch (...) {
        }
        return road_.outcome() == RunOutcome::Cancelled ? 1 : 2;
    }

private:
    void Unexpected(const std::string& what) {
        ShowMessage("予期しないエラーが発生しました。\r" + what, MsgType::Error, Btn::Ok);
        road_.Fail();
    }

    // A signal asked the run to stop: it ends as cancelled.
    bool Cancelled() {
        if (!platform::CancelRequested()) return false;
        road_.Cancel();
        return true;
    }

    // The database-error reporter said the program ends (a lost server that
    // could not be reached again): the run stops there, failed.
    bool Ending() {
        if (!DbTerminating()) return false;
        road_.Fail();
        return true;
    }

    void Walk(const std::function<std::string()>& password) {
        // A link kind stands for the parent's third item, so the outcome is
        // also reported as the parent would hear it.
        TCommandLine cmd;
        if (o_.linkKind != 0) {
            cmd.parentMode = true;
            cmd.linkKind = o_.linkKind;
            cmd.linkFilePath = o_.outFile;
        }
        if (!road_.Start(cmd)) return;
        SetInUseHint(
            "前回、異常終了した場合は --clear-status "
            "を付けて実行し、データの状態をクリアして下さい。");
        road_.SetFileAdvice("--out で指定して下さい。");

        if (Cancelled() || !Logon(password) || Ending()) return;
        if (!road_.AfterLogon()) return;
        if (Cancelled() || Ending()) return;

        if (o_.list) {
            if (PrintList()) road_.Succeed();
            return;
        }
        if (o_.clearStatus) {
            ClearStatus();
            return;
        }
        std::string folder;
        if (!ChosenFolder(folder)) return;
        if (road_.OpenFolder(folder) != SelectionOutcome::Accepted || Cancelled() || Ending())
            return;
        if (road_.LeaveDataPage() != PageMove::Next) return;
        if (o_.endSlot && road_.SetEndCell(*o_.endSlot) == EndSlotCheck::OutOfRange) {
            Fail("--end-slot は " + std::to_string(road_.period().startCell) + " から " +
                 std::to_string(road_.period().lastCell) + " までの値を指定して下さい。");
            return;
        }
        if (o_.taxMode) road_.SetTaxMode(*o_.taxMode);
        if (road_.LeavePeriodPage() != PageMove::Next) return;
        // The file page's field is --out, else the file of the last run. A
        // run that only looks writes nothing, so the file need not pass.
        const bool looking = o_.preview || o_.check;
        const std::string field = o_.outFile.empty() ? road_.exporter().linkFilePath : o_.outFile;
        if (!road_.parentMode()) {
            if (looking)
                road_.MakeSummary(field);
            else if (road_.LeaveFilePage(field) != PageMove::Next)
                return;
        }
        if (o_.summary)
            for (const auto& l : road_.summary()) std::printf("%s\n", l.c_str());
        if (!OutputWritten()) return;
        if (Cancelled() || Ending()) return;

        if (!road_.MakePreview()) {
            road_.Fail();
            return;
        }
        if (!PrintPreview() || Cancelled() || Ending()) return;
        if (looking) {
            checkFailed_ = o_.check && !road_.preview().check.Clean();
            road_.Succeed();
            return;
        }
        if (!road_.ConfirmFinish()) {
            road_.Cancel();
            return;
        }
        road_.Finish();
    }

    // What --preview, --check and --changes ask to see, on standard output.
    bool PrintPreview() {
        const LinkPreview& preview = road_.preview();
        if (o_.preview) {
            std::vector<std::size_t> all(preview.rows->size());
            for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
            const std::string table = o_.format == PreviewFormat::Csv
                                          ? PreviewCsv(*preview.rows)
                                          : PreviewTsv(*preview.rows, all, true);
            std::fwrite(table.data(), 1, table.size(), stdout);
        }
        if (o_.check)
            for (const std::string& line : preview.check.Lines()) std::printf("%s\n", line.c_str());
        if (o_.changes)
            for (const std::string& line : preview.changes.Lines())
                std::printf("%s\n", line.c_str());
        return OutputWritten();
    }

    void ClearStatus() {
        std::string folder;
        if (!ChosenFolder(folder)) return;
        switch (ClearDataStatus(folder)) {
            case StatusClear::Cleared:
                ShowMessage("データの状態をクリアしました。\r" + folder, MsgType::Information,
                            Btn::Ok);
                road_.Succeed();
                return;
            case StatusClear::AlreadyFree:
                ShowMessage("このデータの状態はクリアする必要がありません。\r" + folder,
                            MsgType::Information, Btn::Ok);
                road_.Succeed();
                return;
            case StatusClear::Damaged:
                Fail("破損しているデータの状態はクリアできません。\r" + folder);
                return;
            case StatusClear::Unreadable:
                Fail("このフォルダには財務データがありません。\r" + folder);
                return;
            case StatusClear::NotAllowed:
                Fail(
                    "このデータは他のオペレータが使用中です。状態をクリアする権限がありません。\r" +
                    folder);
                return;
            case StatusClear::Failed:
                Fail("データの状態をクリアできませんでした。\r" + folder);
                return;
        }
    }

    bool Logon(const std::function<std::string()>& password) {
        TLogonController logon(AppEnvironment().appName);
        logon.SelectMode(o_.server ? ConnectionMode::ClientServer : ConnectionMode::StandAlone);
        return logon.Logon(o_.operatorCode, password()).outcome == LogonOutcome::LoggedOn;
    }

    // The rows the data selection shows with the wizard's conditions, in
    // the order the operator left the list in or the one asked for, which is
    // kept for the next opening as the dialog keeps it.
    bool PrintList() {
        TSentakuOrder order = OpenSentakuOrder(ParseSentakuParams(LinkableSelectionParams()));
        if (o_.sortGiven) {
            order.jyoken.sortColumn = o_.sortColumn;
            order.jyoken.descending = o_.descending;
        }
        TDataSentakuListCtl& list = road_.List();
        for (const SentakuCells& cells : SentakuRowCells(list, LoadSentakuRows(list, order.jyoken)))
            std::printf("%s\n", ListLine(cells).c_str());
        if (!OutputWritten()) return false;
        KeepSentakuOrder(order);
        return true;
    }

    // The data folder of --data, or of the data list's row --rec.
    bool ChosenFolder(std::string& folder) {
        if (!o_.rec) {
            folder = ExcludeDelimiter(NativePath(o_.dataFolder));
            return true;
        }
        TDataListRec rec;
        rec.REC = *o_.rec;
        if (!road_.List().GetDataListRecord(0, rec, true)) return false;
        if (rec.PASNAME.empty()) {
            Fail("データリストに No " + std::to_string(*o_.rec) + " のデータはありません。");
            return false;
        }
        folder = DataFolderOf(rec);
        return true;
    }

    TLinkRoad road_;
    const TBatchOptions& o_;
    bool checkFailed_ = false;
};

}  // namespace

int RunBatch(const std::string& programFilePath, const TBatchOptions& options,
             const std::function<std::string()>& password) {
    Road road(programFilePath, options);
    return road.Run(password);
}

}  // namespace rendo
