/*
 * Decides whether the current operator may clear a data set's recorded state, and clears it.
 * ClearDataStatus reads the folder's data information and branches on the state. Free and
 * unreadable states return at once. A damaged state goes to ClearDamageMark, which needs
 * MayUseAllData, a test connect and disconnect, and a passing validation, and then resets
 * DATA_STATUS on the data list row through UnmarkDamaged. Any other state must pass
 * MayClearDataStatus; it is then written free and the data list row's DATALOCK is reset. Database
 * errors are reported by ReportDbError and come back as Failed.
 */
#include "datalist/DataStatusClear.h"

#include "datalist/DataListRec.h"
#include "datalist/DataSentakuListCtl.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/DataUseRight.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"

namespace rendo {

// The states excluded first are never offered, even to an operator who may use all data. Both
// operator codes go through PlainOperatorCode, so only their plain forms are compared.
bool MayClearDataStatus(const TDataInfomationRec& rec) {
    if (rec.status == kDataStatusFree || rec.status == kDataStatusDamaged ||
        rec.status == kDataStatusUnreadable)
        return false;
    if (MayUseAllData()) return true;
    return PlainOperatorCode(rec.operatorCode) == PlainOperatorCode(AppEnvironment().operatorCode);
}

namespace {

// DATA_STATUS back to 0 on the data list row of the folder (a member of a
// merged data set in its own table).
bool UnmarkDamaged(const std::string& folder) {
    TDM& dm = DM();
    const auto [rec, row] = dm.FindDataListRec(folder);
    // No list row for the folder means there is nothing to unmark, and that counts as success.
    if (rec <= 0) return true;
    if (!dm.IBDatabaseDEF.isOpen()) return false;
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       row == 0 ? "UPDATE DATALIST SET DATA_STATUS=0 WHERE REC=:REC"
                                : "UPDATE CHILD_DATALIST SET DATA_STATUS=0 "
                                  "WHERE REC=:REC AND ROWNO=:ROWNO");
        st.SetInt32("REC", rec);
        if (row != 0) st.SetInt32("ROWNO", row);
        st.Execute();
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataStatusClear.UnmarkDamaged", "データの状態をクリアできませんでした。",
                      true);
    }
    return false;
}

StatusClear ClearDamageMark(const std::string& folder) {
    if (!MayUseAllData()) return StatusClear::NotAllowed;
    TDM& dm = DM();
    const auto& env = AppEnvironment();
    // It must open as anyone would open it, then pass validation.
    if (!dm.fnAccDatConnected(env.hostName, folder, false)) return StatusClear::Damaged;
    dm.fnAccDatDisconnected(folder, false, false);
    if (!dm.ValidateDataSet(env.hostName, folder)) return StatusClear::Damaged;
    TDataInfomation info;
    info.connectionMode = env.connectionMode;
    // Only stand-alone writes the free state back into the data information; other modes only
    // unmark the list row.
    if (env.connectionMode == ConnectionMode::StandAlone &&
        !info.SetDataStatus(folder, kDataStatusFree))
        return StatusClear::Failed;
    return UnmarkDamaged(folder) ? StatusClear::Cleared : StatusClear::Failed;
}

}  // namespace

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
            return ClearDamageMark(folder);
        case kDataStatusUnreadable:
            return StatusClear::Unreadable;
        default:
            break;
    }
    // Reached only for states other than free, damaged and unreadable.
    if (!MayClearDataStatus(rec)) return StatusClear::NotAllowed;
    if (!info.SetDataStatus(folder, kDataStatusFree)) return StatusClear::Failed;

    TDataSentakuListCtl list;
    list.connectionMode = env.connectionMode;
    TDataListRec row;
    // The row is reset to the folder and looked up again. A row that is missing or already
    // unlocked still ends as Cleared; a failed unlock answers Failed even though the state is
    // already free.
    list.ClearDataListRecord(row, folder);
    if (list.GetDataListRecord(1, row, true) && row.REC > 0 && row.DATALOCK != 0) {
        row.DATALOCK = 0;
        if (!list.UpdateDataListRecord(row, false, true)) return StatusClear::Failed;
    }
    return StatusClear::Cleared;
}

}  // namespace rendo
