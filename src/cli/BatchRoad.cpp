#include "cli/BatchRoad.h"

#include <cstdio>

#include "app/AppEnvironment.h"
#include "app/LinkRun.h"
#include "app/LogonController.h"
#include "app/LogonSession.h"
#include "app/StartupController.h"
#include "controls/Message.h"
#include "datalist/DataPathCheck.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationRecording.h"
#include "db/DataModule.h"
#include "db/LoadGengo.h"
#include "db/SettingsRegistrySysDef.h"
#include "export/ComDataExport.h"
#include "platform/Path.h"

namespace rendo {
namespace {

void Fail(const std::string& text) { ShowMessage(text, MsgType::Error, Btn::Ok); }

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
        why = "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:8.0.0"
              "以降のデータを選択して下さい。\r" +
              folder;
        return false;
    }
    return true;
}

class Road {
public:
    Road(const std::string& program, const TBatchOptions& o) : app_(program), o_(o) {}

    int Run(const std::function<std::string()>& password) {
        if (!app_.AcquireInstance()) return 2;
        std::vector<std::string> args;
        // A link kind stands for the parent's third item, so the outcome is
        // also reported as the parent would hear it.
        if (o_.linkKind != 0) args.push_back("0,0," + std::to_string(o_.linkKind) + "," + o_.outFile);
        if (!app_.CreateState(args) || !app_.InitEnvironment()) return Finish();

        TDM& dm = DM();
        InstallDataUseRecording(dm);
        if (!Logon(password)) return Finish();
        if (!fnGetSysDef()) {
            DeleteLogonInfo();
            loggedOn_ = false;
            return Finish();
        }
        LoadGengo();

        if (!OpenData()) return Finish();
        TRunPeriod period = TakeSelection(*app_.exporter());
        if (o_.endSlot) {
            if (*o_.endSlot < period.startSlot || *o_.endSlot > period.lastSlot) {
                Fail("--end-slot は " + std::to_string(period.startSlot) + " から " +
                     std::to_string(period.lastSlot) + " までの値を指定して下さい。");
                return Finish();
            }
            period.endSlot = *o_.endSlot;
        }
        if (o_.taxMode) period.taxMode = *o_.taxMode;

        const bool parentMode = app_.commandLine().parentMode;
        std::string out = o_.outFile;
        if (!parentMode && out.empty()) out = app_.exporter()->linkFilePath;
        if (!parentMode && TrimOut(out).empty()) {
            Fail("中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r");
            return Finish();
        }
        const auto lines =
            BuildSummary(*app_.exporter(), period, parentMode, out, app_.documentsFolder());
        if (o_.summary)
            for (const auto& l : lines) std::printf("%s\n", l.c_str());
        std::fflush(stdout);

        if (RunExport(*app_.exporter()) == 1) {
            if (!parentMode)
                ShowMessage("中間ファイルが作成されました。\r" + app_.exporter()->linkFilePath,
                            MsgType::Information, Btn::Ok);
            app_.exitCode = 0;
        } else {
            ShowMessage("中間ファイルの作成に失敗しました。\r", MsgType::Error, Btn::Ok);
            app_.exitCode = 2;
        }
        return Finish();
    }

private:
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

    // The folder is checked as the selection checks a chosen row, then
    // opened and checked as the wizard does.
    bool OpenData() {
        auto& env = AppEnvironment();
        const std::string folder = ExcludeDelimiter(NativePath(o_.dataFolder));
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
        return OpenDataSet(&open_) == DataSetOpen::Accepted;
    }

    // The closing sequence: the user database (writing its data
    // information), the logoff, the system database, the parent.
    int Finish() {
        TDM& dm = DM();
        if (open_) {
            CloseDataSet();
            open_ = false;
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
};

}  // namespace

int RunBatch(const std::string& programFilePath, const TBatchOptions& options,
             const std::function<std::string()>& password) {
    Road road(programFilePath, options);
    return road.Run(password);
}

}  // namespace rendo
