#include "datalist/DataSentakuChoice.h"

#include <exception>
#include <filesystem>

#include "controls/Message.h"
#include "datalist/DataPathCheck.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

int CheckedPath(const std::string& path) {
    try {
        return CheckDataPath(path);
    } catch (const std::exception&) {
        // The check itself failed: only a readable database counts as intact.
        const AppEnvironmentRec& env = AppEnvironment();
        return DM().CheckDataDamage(env.hostName, path, true, true) == 1 ? -1 : -3;
    }
}

bool UserDatabaseExists(const std::string& folder) {
    const std::string file = JoinPath(folder, ProductInfo().dataFile);
    const int mode = AppEnvironment().connectionMode;
    if (mode != 0) return DM().FileExistsAt(file, mode);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

int SelectDataRow(TDataListRec& row, bool autoShare) {
    if (row.NETDRIVE == 1 && row.KYOYULOCK == 0 && !autoShare) {
        ShowMessage(
            "このデータは、共有サーバーに保管されています。\r共有取得を実行してから選択して下さい"
            "。",
            MsgType::Information, Btn::Ok);
        return -1;
    }
    const std::string path = row.DataFolder;
    const int result = CheckedPath(path);
    if (result == 1) {
        AppEnvironmentRec& env = AppEnvironment();
        env.dataFolder = path;
        env.dataListPath = row.PASNAME;
        return 1;
    }
    if (result == -3) row.DATA_STATUS = 1;
    // 0 (the database file went away between the checks) is a refusal too.
    return result == 0 ? -1 : result;
}

int CancelDataSelection(const std::string& previousFolder) {
    // A data set deleted meanwhile is named as such, not as an empty folder.
    if (!TrimWide(previousFolder).empty() && !UserDatabaseExists(previousFolder)) {
        ShowMessage("前回、選択したデータは削除されています。\r", MsgType::Information, Btn::Ok);
        return 2;
    }
    const int result = CheckedPath(previousFolder);
    if (result == 1) {
        AppEnvironment().dataFolder = previousFolder;
        AppEnvironment().dataListPath.clear();
    } else if (result == 0) {
        ShowMessage("前回、選択したデータは削除されています。\r", MsgType::Information, Btn::Ok);
    }
    return 2;
}

bool StoreSelectionSettings(bool autoShare) {
    SysSettings().bits.autoSendSharedData = autoShare ? 1 : 0;
    return fnPutSysDef();
}

}  // namespace rendo
