#include "datalist/DataSyosaiRoad.h"

#include <filesystem>
#include <string>

#include "datalist/DataPathCheck.h"
#include "datalist/DataStatusClear.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"
#include "platform/IniFile.h"

namespace rendo {

namespace {

// Only the two keys, so that whatever else the file says stays as it is.
void WriteNameKeys(const std::string& folder, const TDataListRec& row) {
    const std::string path = DataInfoFilePath(folder);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    IniFile ini(path);
    if (!ini.Load()) return;
    ini.Write(kDataInfoSection, "DATALISTNAME", row.ENTTEXT);
    ini.Write(kDataStsSection, "UPDATE_LOCK", std::to_string(row.UPDATE_LOCK));
    ini.Save();
}

bool Accepted(int state, ConnectionMode mode) {
    return state == kDataStatusFree ||
           (mode == ConnectionMode::ClientServer && state == kDataStatusInUse);
}

}  // namespace

bool CheckRowBeforeDetails(TDataSentakuListCtl& list, TDataListRec& row) {
    if ((row.KISHU == 0 && row.KIMATU == 0) || row.DATA_STATUS == 1) return false;
    if (DM().CheckDataDamage(AppEnvironment().hostName, row.DataFolder, false, false) != 0)
        return false;
    row.DATA_STATUS = 1;
    list.UpdateDataListRecord(row, false, true);
    return true;
}

SyosaiParams SelectionDetailsParams(const TDataSentakuListCtl& list, const TDataListRec& row) {
    SyosaiParams p;
    p.fromSharedList = false;
    p.row = row;
    // Paths keep their case here: on this system it tells folders apart.
    p.folder = row.DataFolder;
    p.updateLock = row.UPDATE_LOCK;
    p.listName = row.ENTTEXT;
    p.nameReadOnly = row.NETDRIVE == 1 && row.KYOYULOCK == 0;
    p.listTable = list.TableName();
    return p;
}

void ApplyDetails(TDataSentakuListCtl& list, TDataListRec& row, SyosaiDialogResult result,
                  const SyosaiResults& results) {
    const AppEnvironmentRec& env = AppEnvironment();
    const std::string folder = row.DataFolder;
    bool write = false;
    if (result == SyosaiDialogResult::Ok) {
        // The state is cleared first: the usage check would refuse the very
        // state the operator asked to clear.
        if (results.clearStatus) {
            const StatusClear cleared = ClearDataStatus(folder);
            if (cleared == StatusClear::Cleared || cleared == StatusClear::AlreadyFree)
                row.DATALOCK = 0;
        }
        if (Accepted(CheckDataUsage(folder, true), env.connectionMode)) {
            TDataInfomation info;
            info.connectionMode = env.connectionMode;
            TDataInfomationRec rec;
            rec.dataListName = results.listName;
            rec.updateLock = results.updateLock;
            info.UpdateDataInfomation(env.hostName, folder, rec);
            row.ENTTEXT = results.listName;
            row.ListName = results.listName;
            row.UPDATE_LOCK = results.updateLock;
            if (env.connectionMode == ConnectionMode::StandAlone) {
                WriteNameKeys(folder, row);
                // A shared data set's area says the same; its server list row
                // is written with the row below.
                if (row.NETDRIVE == 1) WriteNameKeys(row.PASNAME, row);
            }
        }
        write = true;
    }
    if (results.rebuilt) {
        row.DATA_STATUS = 0;
        write = true;
    }
    if (write) list.UpdateDataListRecord(row, true, true);
}

}  // namespace rendo
