/*
 * Validates a data set through the data module and records the verdict in the shared environment,
 * resetting dataDamaged on every call; any exception from validation counts as damage. On damage
 * the user is told unless silent, and MarkDamaged then flags the data list row and, only in
 * stand-alone mode, the data information. Its two steps are guarded apart, so a database failure
 * does not stop the second. Install and Remove set the module's hook to DamageCheck or clear it.
 */
#include "app/DamageCheck.h"

#include "controls/Message.h"
#include "db/DataInfomation.h"
#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"

namespace rendo {

namespace {

// The data list row (parent or member of a merged set) and the data
// information say "damaged" from now on. Failures here change nothing
// about the verdict, so they are swallowed.
void MarkDamaged(TDM& dm, const std::string& folder) {
    try {
        const auto [rec, row] = dm.FindDataListRec(folder);
        // rec above 0 means the folder was found; row 0 is a parent row in DATALIST, any other row
        // a member in CHILD_DATALIST.
        if (rec > 0 && dm.IBDatabaseDEF.isOpen()) {
            TxScope tx(dm.IBTransactionDEF);
            if (row == 0) {
                FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                               "UPDATE DATALIST SET DATA_STATUS=1 WHERE REC=:REC");
                st.SetInt32("REC", rec);
                st.Execute();
            } else {
                FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                               "UPDATE CHILD_DATALIST SET DATA_STATUS=1 "
                               "WHERE REC=:REC AND ROWNO=:ROWNO");
                st.SetInt32("REC", rec);
                st.SetInt32("ROWNO", row);
                st.Execute();
            }
            // Reached only after the update ran without throwing.
            tx.Commit();
        }
    } catch (...) {
    }
    try {
        if (AppEnvironment().connectionMode == ConnectionMode::StandAlone) {
            TDataInfomation info;
            info.connectionMode = ConnectionMode::StandAlone;
            info.SetDataStatus(folder, kDataStatusDamaged);
        }
    } catch (...) {
    }
}

}  // namespace

int DamageCheck(const std::string& host, const std::string& folder, bool silent) {
    AppEnvironmentRec& env = AppEnvironment();
    env.dataDamaged = false;
    TDM& dm = DM();
    bool intact = true;
    try {
        intact = dm.ValidateDataSet(host, folder);
    } catch (...) {
        intact = false;
    }
    if (intact) return 1;
    env.dataDamaged = true;
    if (!silent)
        ShowMessage(
            "データ検証の結果、このデータは破損している恐れがあります。\r"
            "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
            "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。",
            MsgType::Error, Btn::Ok);
    MarkDamaged(dm, folder);
    return 0;
}

void InstallDamageCheck(TDM& dm) {
    dm.SetDamageCheckHook(DamageCheck);
}

void RemoveDamageCheck(TDM& dm) {
    dm.SetDamageCheckHook(nullptr);
}

}  // namespace rendo
