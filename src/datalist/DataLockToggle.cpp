#include "datalist/DataLockToggle.h"

#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuController.h"
#include "db/DataInfomation.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

bool WriteLock(TDataSentakuListCtl& list, TDataListRec& row, int value) {
    const int before = row.DATALOCK;
    row.DATALOCK = value;
    if (list.UpdateDataListRecord(row, false, true)) return true;
    row.DATALOCK = before;
    return false;
}

}  // namespace

LockToggle ToggleDataLock(TDataSentakuListCtl& list, TDataListRec& row) {
    // Merged members have no list row of their own in client/server mode.
    if (row.GASSAN == kGassanChild) return LockToggle::Nothing;
    const std::string& folder = row.DataFolder;
    const int state = CheckDataUsage(folder, false);
    if (state == kDataStatusUnreadable) return LockToggle::Nothing;
    TDataInfomationRec holder;
    if (state != kDataStatusFree) {
        TDataInfomation info;
        info.connectionMode = AppEnvironment().connectionMode;
        info.ReadDataInfo(folder, holder);
    }
    const std::string path = SjisToUtf8(folder);
    if (state == kDataStatusLocked) {
        if (holder.operatorCode != AppEnvironment().operatorCode) {
            ShowDataStatusBox(kLockBoxCaption, path, holder, kLockHeldByOther);
            return LockToggle::Refused;
        }
        // Held by this operator: released, unless the row did not show it.
        if (row.DATALOCK == 0) {
            return WriteLock(list, row, PlainOperatorCode(holder.operatorCode))
                       ? LockToggle::Locked
                       : LockToggle::Failed;
        }
        return WriteLock(list, row, 0) ? LockToggle::Released : LockToggle::Failed;
    }
    if (state != kDataStatusFree) {
        ShowDataStatusBox("選択データの状態", path, holder,
                          "このデータは、" + StatusText(state) + "のため処理が行えません。");
        return LockToggle::Refused;
    }
    // Free: a row still showing a lock released elsewhere just follows.
    if (row.DATALOCK != 0)
        return WriteLock(list, row, 0) ? LockToggle::Released : LockToggle::Failed;
    return WriteLock(list, row, PlainOperatorCode(AppEnvironment().operatorCode))
               ? LockToggle::Locked
               : LockToggle::Failed;
}

LockToggle TDataSentakuController::ToggleLock(int index) {
    if (list_.connectionMode != 1 || index < 0 || index >= RowCount()) return LockToggle::Nothing;
    return ToggleDataLock(list_, MutableRow(index));
}

}  // namespace rendo
