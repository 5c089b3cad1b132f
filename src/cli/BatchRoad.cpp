#include "cli/BatchRoad.h"

#include <cstdio>
#include <iterator>
#include <memory>

#include "app/DataStatusClear.h"
#include "app/LinkRun.h"
#include "app/LogonController.h"
#include "app/LogonSession.h"
#include "app/StartupController.h"
#include "controls/Message.h"
#include "datalist/DataKensakuJyoken.h"
#include "datalist/DataListRec.h"
#include "datalist/DataListUpdate.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuFilter.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/SharedDataRoad.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationRecording.h"
#include "db/DataModule.h"
#include "db/LoadGengo.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "export/ComDataExport.h"
#include "platform/CancelSignals.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

void Fail(const std::string& text) {
    ShowMessage(text, MsgType::Error, Btn::Ok);
}

// The fixed conditions the wizard hands to the data selection: the list
// shows only 法人 or 医療法人 data sets of data major version 8.
bool Selectable(const std::string& folder, std::string& why) {
    TDataInfomation info;
    info.connectionMode = AppEnvironment().connectionMode;
    TDataInfomationRec rec;
    info.ReadDataInfo(folder, rec);
    if (rec.dataKbn != 1 && rec.dataKbn != 3) {
        why = "法人・医療法人以外のデータは連動できません。\r" + folder;
        return false;
    }
    if (rec.versionMajor != 8) {
        why =
            "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:8.0.0"
            "以降のデータを選択して下さい。\r" +
            folder;
        return false;
    }
    return true;
}

// The parameters the wizard opens the data selection with.
constexpr const char* kSelectionParams =
    "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=8";

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The data folder column: the system folder's part of the path as "~".
std::string FolderColumn(const std::string& pasname) {
    const std::string prefix = ExcludeDelimiter(AppEnvironment().systemFolder);
    if (prefix.empty() || pasname.size() < prefix.size()) return pasname;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiUpper(pasname[i]) != AsciiUpper(prefix[i])) return pasname;
    return "~" + pasname.substr(prefix.size());
}

// One row of the selection grid as its visible columns, tab-separated, UTF-8.
std::string ListLine(const TDataListRec& r, bool child, int connectionMode) {
    const bool named = !IsUnnamed(r.ENTTEXT);
    std::string icon;
    if (connectionMode == 0)
        icon = r.NETDRIVE == 1 ? "共有" : "";
    else
        icon = r.DATALOCK != 0 ? "鍵" : "";
    const std::string cells[] = {
        child ? std::string() : std::to_string(r.REC),
        SjisToUtf8(r.DATACODE),
        SjisToUtf8(r.ListName),
        named ? std::to_string(r.NENDO) + " 期" : std::string(),
        named ? r.PeriodText : std::string("～"),
        SjisToUtf8(FolderColumn(r.PASNAME)),
        SjisToUtf8(r.VER_TEXT),
        icon,
    };
    std::string line = cells[0];
    for (size_t i = 1; i < std::size(cells); ++i) line += '\t' + cells[i];
    return line;
}

class Road {
public:
    Road(const std::string& program, const TBatchOptions& o) : app_(program), o_(o) {}

    // Every way out of a run passes the closing sequence, also an exception
    // that nothing below caught.
    int Run(const std::function<std::string()>& password) {
        try {
            Walk(password);
        } catch (const std::exception& e) {
            Unexpected(e.what());
        } catch (...) {
            Unexpected("unknown exception");
        }
        try {
            return Finish();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane-rendo-batch: %s\n", e.what());
        } catch (...) {
        }
        return app_.exitCode == 1 ? 1 : 2;
    }

private:
    void Unexpected(const std::string& what) {
        ShowMessage("予期しないエラーが発生しました。\r" + what, MsgType::Error, Btn::Ok);
        app_.exitCode = 2;
    }

    // A signal asked the run to stop: it ends as cancelled.
    bool Cancelled() {
        if (!platform::CancelRequested()) return false;
        app_.exitCode = 1;
        return true;
    }

    void Walk(const std::function<std::string()>& password) {
        if (!app_.AcquireInstance()) return;
        // A link kind stands for the parent's third item, so the outcome is
        // also reported as the parent would hear it.
        TCommandLine cmd;
        if (o_.linkKind != 0) {
            cmd.parentMode = true;
            cmd.linkKind = o_.linkKind;
            cmd.linkFilePath = o_.outFile;
        }
        if (!app_.CreateStateFrom(cmd) || !app_.InitEnvironment()) return;
        SetInUseHint(
            "前回、異常終了した場合は --clear-status "
            "を付けて実行し、データの状態をクリアして下さい。");

        TDM& dm = DM();
        InstallDataUseRecording(dm);
        InstallDataListUpdate(dm);
        if (Cancelled() || !Logon(password)) return;
        if (!fnGetSysDef()) {
            DeleteLogonInfo();
            loggedOn_ = false;
            return;
        }
        LoadGengo();
        if (Cancelled()) return;

        if (o_.list) {
            PrintList();
            app_.exitCode = 0;
            return;
        }
        if (o_.clearStatus) {
            ClearStatus();
            return;
        }
        if (!OpenData() || Cancelled()) return;
        TRunPeriod period = TakeSelection(*app_.exporter());
        if (o_.endSlot) {
            if (*o_.endSlot < period.startSlot || *o_.endSlot > period.lastSlot) {
                Fail("--end-slot は " + std::to_string(period.startSlot) + " から " +
                     std::to_string(period.lastSlot) + " までの値を指定して下さい。");
                return;
            }
            period.endSlot = *o_.endSlot;
        }
        if (o_.taxMode) period.taxMode = *o_.taxMode;

        const bool parentMode = app_.commandLine().parentMode;
        std::string out = o_.outFile;
        if (!parentMode && out.empty()) out = app_.exporter()->linkFilePath;
        if (!parentMode && TrimOut(out).empty()) {
            Fail("中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r");
            return;
        }
        const auto lines =
            BuildSummary(*app_.exporter(), period, parentMode, out, app_.documentsFolder());
        if (o_.summary)
            for (const auto& l : lines) std::printf("%s\n", l.c_str());
        std::fflush(stdout);
        if (Cancelled()) return;

        if (RunExport(*app_.exporter()) == 1) {
            created_ = true;
            app_.exitCode = 0;
        } else {
            ShowMessage(kLinkFileFailed, MsgType::Error, Btn::Ok);
            app_.exitCode = 2;
        }
    }

    void ClearStatus() {
        std::string folder;
        if (!ChosenFolder(folder)) return;
        switch (ClearDataStatus(folder)) {
            case StatusClear::Cleared:
                ShowMessage("データの状態をクリアしました。\r" + folder, MsgType::Information,
                            Btn::Ok);
                app_.exitCode = 0;
                return;
            case StatusClear::AlreadyFree:
                ShowMessage("このデータの状態はクリアする必要がありません。\r" + folder,
                            MsgType::Information, Btn::Ok);
                app_.exitCode = 0;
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

    static std::string TrimOut(const std::string& s) {
        const auto b = s.find_first_not_of(" \t");
        return b == std::string::npos ? std::string() : s.substr(b);
    }

    bool Logon(const std::function<std::string()>& password) {
        TLogonController logon(AppEnvironment().appName);
        logon.SelectMode(o_.server ? 1 : 0);
        const LogonResult r = logon.Logon(o_.operatorCode, password());
        loggedOn_ = r.outcome == LogonOutcome::LoggedOn;
        return loggedOn_;
    }

    TDataSentakuListCtl& List() {
        if (!list_) {
            list_ = std::make_unique<TDataSentakuListCtl>();
            list_->connectionMode = AppEnvironment().connectionMode;
        }
        return *list_;
    }

    // The rows the data selection shows with the wizard's conditions.
    void PrintList() {
        // The order the operator left the list in, or the one asked for,
        // which is kept for the next opening as the dialog keeps it.
        TDataKensakuRec stored = ClearedKensakuRec(kKensakuSelection);
        SelectRecord(stored);
        if (o_.sortGiven) {
            stored.sortKey = o_.sortColumn;
            stored.descending = o_.descending;
        }
        TDataSentakuJyoken jyoken = ParseSentakuParams(kSelectionParams).fixed;
        jyoken.sortColumn = stored.sortKey;
        jyoken.descending = stored.descending;
        TDataSentakuListCtl& ctl = List();
        const TDataSentakuRecDispArray shown = LoadSentakuList(ctl, jyoken, 0);
        for (const TDataSentakuDisp& d : shown) {
            const TDataSentakuRec& parent = ctl.rows[d.row];
            const bool child = d.child >= 0;
            const TDataListRec& r = child ? parent.Children[d.child] : parent;
            std::printf("%s\n", ListLine(r, child, ctl.connectionMode).c_str());
        }
        std::fflush(stdout);
        UpdateRecordSortField(stored);
    }

    // The data folder of --data, or of the data list's row --rec.
    bool ChosenFolder(std::string& folder) {
        if (!o_.rec) {
            folder = ExcludeDelimiter(NativePath(o_.dataFolder));
            return true;
        }
        TDataListRec rec;
        rec.REC = *o_.rec;
        if (!List().GetDataListRecord(0, rec, true)) return false;
        if (rec.PASNAME.empty()) {
            Fail("データリストに No " + std::to_string(*o_.rec) + " のデータはありません。");
            return false;
        }
        folder = DataFolderOf(rec);
        return true;
    }

    // The folder is checked as the selection checks a chosen row, fetched
    // from the shared server when it is kept there, then opened and checked
    // as the wizard does.
    bool OpenData() {
        auto& env = AppEnvironment();
        std::string folder;
        if (!ChosenFolder(folder)) return false;
        const int check = CheckDataPath(folder);
        if (check != 1) {
            if (check == 0 || check == -2)
                Fail("このフォルダには財務データがありません。\r" + folder);
            else if (check == -3)
                Fail("データ検証の結果、このデータは破損している恐れがあります。\r" + folder);
            return false;
        }
        std::string why;
        if (!Selectable(folder, why)) {
            Fail(why);
            return false;
        }
        env.dataFolder = folder;
        chosen_ = true;
        const int fetched = FetchSharedData(List(), SysSettings().bits.autoSendSharedData != 0);
        if (fetched != 1) {
            if (fetched == -1) Fail("共有データの取得ができませんでした。\r" + folder);
            return false;
        }
        return OpenDataSet(&open_) == DataSetOpen::Accepted;
    }

    // The closing sequence: the user database (writing its data
    // information), the damage check after a failure that pointed to it, the
    // shared data set back to the server, the logoff, the system database,
    // the parent. A run whose closing reported an error does not stand.
    int Finish() {
        TDM& dm = DM();
        if (open_) {
            CloseDataSet();
            open_ = false;
            if (!RunStandsAfterClose(*app_.exporter(), created_)) app_.exitCode = 2;
            if (app_.exitCode == 0 && created_ && !app_.commandLine().parentMode)
                ShowMessage("中間ファイルが作成されました。\r" + app_.exporter()->linkFilePath,
                            MsgType::Information, Btn::Ok);
        }
        if (app_.exitCode == 2 && loggedOn_) CheckDamageAfterFailure();
        if (chosen_ && loggedOn_) {
            // Gives 0 without storing for a damaged data set.
            StoreSharedData(List());
            chosen_ = false;
        }
        if (loggedOn_) {
            DeleteLogonInfo();
            loggedOn_ = false;
        }
        try {
            dm.IBDatabaseDEF.Close();
        } catch (...) {
            dm.IBDatabaseDEF.ForceClose();
        }
        app_.Finish();
        return app_.exitCode;
    }

    StartupController app_;
    const TBatchOptions& o_;
    bool loggedOn_ = false;
    bool open_ = false;
    bool chosen_ = false;   // dataFolder names the data set of this run
    bool created_ = false;  // this run wrote the link file
    std::unique_ptr<TDataSentakuListCtl> list_;
};

}  // namespace

int RunBatch(const std::string& programFilePath, const TBatchOptions& options,
             const std::function<std::string()>& password) {
    Road road(programFilePath, options);
    return road.Run(password);
}

}  // namespace rendo
