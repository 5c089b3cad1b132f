/*
 * Decides whether the current operator may work with a data set. MayUseAllData grants everything
 * when data restriction is switched off, for office operators or at job level 9. Otherwise
 * IsUseData opens the data set without recording its use and checks that the operator has a
 * facility permission. It then compares the number of facility rows listed in total with the
 * number listed for the operator. A failure of the facility list is reported where it happens and
 * travels up as FacilityListFailed, so it is not reported twice. Once the connection has been
 * made, the data set is closed again whether the checks pass, fail or throw.
 */
#include <string>

#include "controls/ErrorDetail.h"
#include "controls/Message.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataInfomationInternal.h"
#include "db/DataModule.h"
#include "db/DataUseRight.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "db/FbValues.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"

namespace rendo {

using namespace datainfo;

bool MayUseAllData() {
    const auto& env = AppEnvironment();
    return SysSettings().dataRestrictionOff == 1 || env.officeOperator || env.jobLevel == 9;
}

namespace {

// Raised after the facility list has reported its own failure.
struct FacilityListFailed {};

// The operator belongs to a facility and holds a facility permission.
bool HasFacilityRight(FbTransaction& tx) {
    // True as soon as the join yields one row: the operator has a facility entry with a matching
    // license row.
    FbStatement q(DM().IBDatabaseDAT, tx,
                  "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                  "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) WHERE OD.OPCODE=:OPCODE");
    q.SetInt32("OPCODE", AppEnvironment().operatorCode);
    q.Execute();
    const bool any = q.Fetch();
    if (any) q.Close();
    return any;
}

bool IsMedical(FbTransaction& tx) {
    FbStatement q(DM().IBDatabaseDAT, tx, "SELECT DATATYPE,CODETYPE FROM ACCDEF1 WHERE REC=1");
    q.Execute();
    if (!q.Fetch()) return false;
    // The medical layout adds a column to the list and drops facility "00" from the count.
    const bool medical = DataKindOf(q.getInt32("DATATYPE")) == DataKind::MedicalCorporation &&
                         q.getInt32("CODETYPE") == 1;
    q.Close();
    return medical;
}

// The number of facilities in the list, all of them or those of one operator.
int FacilityCount(FbTransaction& tx, bool medical, bool ofOperator) {
    std::string sql = medical
                          ? "SELECT S.SCODE,S.SNAME,S.MB_JIGYOU,S.BUMEX,S.XSTR FROM SISETUMST S "
                          : "SELECT S.SCODE,S.SNAME,S.BUMEX,S.XSTR FROM SISETUMST S ";
    if (ofOperator)
        sql +=
            "INNER JOIN OPLICENSE O ON (O.SCODE=S.SCODE) "
            "WHERE (S.SCODE<>'') AND (O.OPCODE=:OPCODE) ";
    else
        sql += "WHERE (S.SCODE<>'') ";
    sql += "ORDER BY S.SCODE";
    try {
        FbStatement q(DM().IBDatabaseDAT, tx, sql);
        if (ofOperator) q.SetInt32("OPCODE", AppEnvironment().operatorCode);
        q.Execute();
        int n = 0;
        // Facility code "00" is skipped only in the medical layout, after trailing blanks are
        // trimmed, so "00  " is skipped there too.
        while (q.Fetch())
            if (!(medical && TrimTrailingBlanks(q.getText("SCODE")) == "00")) ++n;
        return n;
    } catch (const EFbError& e) {
        ReportDbError(e, "TSitenList.Execute", "支店リストの取得に失敗しました。", true);
        throw FacilityListFailed{};
    }
}

}  // namespace

bool TDataInfomation::IsUseData(const std::string& folder) {
    static const char* const kMessage = "データ使用権限の問い合わせに失敗しました。";
    // With no data file there is nothing to guard, so the answer is yes before any connection is
    // made.
    if (!FileExists(DataFilePath(folder)) || MayUseAllData()) return true;

    TDM& dm = DM();
    // Opened with recordUse false so this query does not stamp the information file.
    if (!dm.fnAccDatConnected("", folder, false)) return false;
    bool result = false;
    bool failed = false;
    try {
        TxScope tx(dm.IBTransactionDAT);
        if (HasFacilityRight(dm.IBTransactionDAT)) {
            const bool medical = IsMedical(dm.IBTransactionDAT);
            // Equal counts mean the operator's license rows cover as many facilities as the whole
            // list: 3 of 3 passes, 2 of 3 fails and shows the warning below.
            result = FacilityCount(dm.IBTransactionDAT, medical, false) ==
                     FacilityCount(dm.IBTransactionDAT, medical, true);
        }
        tx.Commit();
    } catch (const FacilityListFailed&) {
        failed = true;
    } catch (const EFbError& e) {
        failed = true;
        ReportDbError(e, "TDataInfomation.IsUseData", kMessage, true);
    } catch (const std::exception& e) {
        failed = true;
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    // Closed without writing the information file or the data-list row, matching the open above;
    // this runs after failures too, before the false return.
    dm.fnAccDatDisconnected(folder, false, false);
    if (failed) return false;
    if (!result)
        ShowMessage(
            "このデータを扱う権限がありません。\r\r権限を付与するには、管理者でログインし「オペレー"
            "タ"
            "登録」より[選択中のデータを処理します]にチェックを入れて下さい。",
            MsgType::Warning, Btn::Ok);
    return result;
}

}  // namespace rendo
