/*
 * Settles what a selection means outside the dialog's window. CheckedPath turns any exception from
 * the path check into a verdict of its own. SelectDataRow refuses a row kept on the shared server
 * unless automatic sharing is on; on success it points AppEnvironment's dataFolder and
 * dataListPath at the row. CancelDataSelection checks the previously current folder again and
 * restores it only when it is still usable. StoreSelectionSettings sets the sharing bit and writes
 * the system settings.
 */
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

PathCheck CheckedPath(const std::string& path) {
    try {
        return CheckDataPath(path);
    } catch (const std::exception&) {
        // The check itself failed: only a readable database counts as intact.
        const AppEnvironmentRec& env = AppEnvironment();
        // A damage check result of 1 is mapped to Refused, and any other result to Damaged.
        return DM().CheckDataDamage(env.hostName, path, true, true) == 1 ? PathCheck::Refused
                                                                         : PathCheck::Damaged;
    }
}

bool UserDatabaseExists(const std::string& folder) {
    const std::string file = JoinPath(folder, ProductInfo().dataFile);
    const ConnectionMode mode = AppEnvironment().connectionMode;
    // In client/server mode the data module is asked whether the file exists, in the connection's
    // mode. In stand-alone mode the local file is tested, and a file-system error counts as
    // absent.
    if (mode != ConnectionMode::StandAlone) return DM().FileExistsAt(file, mode);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

RowChoice SelectDataRow(TDataListRec& row, bool autoShare) {
    // This is the same condition as StoredOnServer, so the refusal matches the "共有" mark the grid
    // shows.
    if (row.NETDRIVE == 1 && row.KYOYULOCK == 0 && !autoShare) {
        ShowMessage(
            "このデータは、共有サーバーに保管されています。\r共有取得を実行してから選択して下さい"
            "。",
            MsgType::Information, Btn::Ok);
        return RowChoice::Refused;
    }
    const std::string path = row.DataFolder;
    switch (CheckedPath(path)) {
        case PathCheck::Usable: {
            AppEnvironmentRec& env = AppEnvironment();
            env.dataFolder = path;
            env.dataListPath = row.PASNAME;
            return RowChoice::Chosen;
        }
        case PathCheck::Damaged:
            // The damaged state is set on the row in memory; the controller's Look reads
            // DATA_STATUS 1 to draw the row as damaged.
            row.DATA_STATUS = 1;
            return RowChoice::Damaged;
        case PathCheck::Blank:
            return RowChoice::Blank;
        // A folder that is Gone, like one that is Refused, falls through to the Refused result.
        case PathCheck::Gone:  // went away between the checks
        case PathCheck::Refused:
            break;
    }
    return RowChoice::Refused;
}

int CancelDataSelection(const std::string& previousFolder) {
    // A data set deleted meanwhile is named as such, not as an empty folder.
    if (!TrimWide(previousFolder).empty() && !UserDatabaseExists(previousFolder)) {
        ShowMessage("前回、選択したデータは削除されています。\r", MsgType::Information, Btn::Ok);
        return kSelectionCancelled;
    }
    const PathCheck result = CheckedPath(previousFolder);
    if (result == PathCheck::Usable) {
        AppEnvironment().dataFolder = previousFolder;
        // The previous folder is restored without a list path, because it is not tied to a list
        // row.
        AppEnvironment().dataListPath.clear();
    } else if (result == PathCheck::Gone) {
        ShowMessage("前回、選択したデータは削除されています。\r", MsgType::Information, Btn::Ok);
    }
    return kSelectionCancelled;
}

bool StoreSelectionSettings(bool autoShare) {
    // The bit is changed in the in-memory settings first, so it stays set even when the write
    // fails.
    SysSettings().bits.autoSendSharedData = autoShare ? 1 : 0;
    return fnPutSysDef();
}

}  // namespace rendo
