#include "datalist/DataStatusClear.h"

#include "datalist/DataListRec.h"
#include "datalist/DataSentakuListCtl.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/DataUseRight.h"
#include "env/AppEnvironment.h"

namespace rendo {

bool MayClearDataStatus(const TDataInfomationRec& rec) {
    if (rec.status == kDataStatusFree || rec.status == kDataStatusDamaged ||
        rec.status == kDataStatusUnreadable)
        return false;
    if (MayUseAllData()) return true;
    return PlainOperatorCode(rec.operatorCode) == PlainOperatorCode(AppEnvironment().operatorCode);
}

StatusClear ClearDataStatus(const std::string& folder) {
    const auto& env = AppEnvironment();
    TDataInfomation info;
    info.connectionMode = env.connectionMode;
    TDataInfomationRec rec;
    if (!DM().FileExistsAt(DataFilePath(folder), env.connectionMode) ||
        !info.ReadDataInfo(folder, rec))
        return StatusClear::Unreadable;
    switch (rec.status) {
        case kDataStatusFree:
            return StatusClear::AlreadyFree;
        case kDataStatusDamaged:
            return StatusClear::Damaged;
        case kDataStatusUnreadable:
            return StatusClear::Unreadable;
        default:
            break;
    }
    if (!MayClearDataStatus(rec)) return StatusClear::NotAllowed;
    if (!info.SetDataStatus(folder, kDataStatusFree)) return StatusClear::Failed;

    TDataSentakuListCtl list;
    list.connectionMode = env.connectionMode;
    TDataListRec row;
    list.ClearDataListRecord(row, folder);
    if (list.GetDataListRecord(1, row, true) && row.REC > 0 && row.DATALOCK != 0) {
        row.DATALOCK = 0;
        if (!list.UpdateDataListRecord(row, false, true)) return StatusClear::Failed;
    }
    return StatusClear::Cleared;
}

}  // namespace rendo
