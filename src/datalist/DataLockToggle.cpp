#include "datalist/DataLockToggle.h"

#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuController.h"
#include "db/DataInfomation.h"
#include "env/AppEnvironment.h"
#include "platform/StoredPath.h"

namespace rendo {

namespace {

// The row shows the lock it read; the write only lands while the list still
// holds what the decision was taken on.
LockToggle WriteLock(TDataSentakuListCtl& list, TDataListRec& row, int from, int to,
                     LockToggle done) {
    switch (list.ChangeDataLock(row, from, to, true)) {
        case LockWrite::Written:
            return done;
        case LockWrite::Failed:
            return LockToggle::Failed;
        case LockWrite::Lost:
            break;
    }
    // Somebody else changed the lock between our look and our write.
    TDataInfomationRec holder;
    TDataInfomation info;
    info.connectionMode = AppEnvironment().connectionMode;
    info.ReadDataInfo(row.DataFolder, holder);
    // The row follows the list, as it would after a reload.
    row.DATALOCK = holder.status == kDataStatusLocked ? PlainOperatorCode(holder.operatorCode) : 0;
    ShowDataStatusBox(kLockBoxCaption, PathText(row.DataFolder), holder, kLockHeldByOther);
    return LockToggle::Refused;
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
    const std::string path = PathText(folder);
    const int me = PlainOperatorCode(AppEnvironment().operatorCode);
    if (state == kDataStatusLocked) {
        if (holder.operatorCode != AppEnvironment().operatorCode) {
            ShowDataStatusBox(kLockBoxCaption, path, holder, kLockHeldByOther);
            return LockToggle::Refused;
        }
        // Held by this operator: released, unless the row did not show it.
        if (row.DATALOCK == 0) {
            row.DATALOCK = me;
            return LockToggle::Locked;
        }
        return WriteLock(list, row, me, 0, LockToggle::Released);
    }
    if (state != kDataStatusFree) {
        ShowDataStatusBox("選択データの状態", path, holder,
                          "このデータは、" + StatusText(state) + "のため処理が行えません。");
        return LockToggle::Refused;
    }
    // Free: a row still showing a lock released elsewhere just follows.
    if (row.DATALOCK != 0) {
        row.DATALOCK = 0;
        return LockToggle::Released;
    }
    return WriteLock(list, row, 0, me, LockToggle::Locked);
}

LockToggle TDataSentakuController::ToggleLock(int index) {
    if (list_.connectionMode != ConnectionMode::ClientServer || index < 0 || index >= RowCount())
        return LockToggle::Nothing;
    return ToggleDataLock(list_, MutableRow(index));
}

}  // namespace rendo
