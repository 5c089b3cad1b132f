/*
 * Two system-database helpers. DeleteLogonInfo removes the logged-on operator's row from the logon
 * list and reports any failure. HasDataRight tells whether the operator may open data.
 */
#include "app/LogonSession.h"

#include <exception>

#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"

namespace rendo {

bool DeleteLogonInfo(bool reconnect) {
    static const char* kMessage = "ログイン情報の削除に失敗しました。";
    TDM& dm = DM();
    if (!dm.fnAccDefConnected(AppEnvironment().hostName, true)) return false;
    try {
        // The scope rolls back what it started before the error is reported,
        // so a reconnect by the reporter finds no transaction in the way.
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                       "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
        // The row is keyed by the combined operator code that a successful logon stored.
        st.SetInt32("OPCODE", AppEnvironment().operatorCode);
        st.Execute();
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.DeleteLogonInfo", kMessage, reconnect);
    } catch (const std::exception& e) {
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    return false;
}

bool HasDataRight() {
    // Operators allowed all data skip the query. Otherwise one OPDEFSISETU row for the operator
    // with a matching OPLICENSE row is enough.
    if (MayUseAllData()) return true;
    TDM& dm = DM();
    TxScope tx(dm.IBTransactionDAT);
    FbStatement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                   "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                   "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
                   "WHERE OD.OPCODE=:OPCODE");
    st.SetInt32("OPCODE", AppEnvironment().operatorCode);
    st.Execute();
    const bool found = st.Fetch();
    st.Close();
    tx.Commit();
    return found;
}

}  // namespace rendo
