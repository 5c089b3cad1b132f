/*
 * Keeps a folder's data list row in step with its data set's summary. The row is looked up by
 * folder for the current connection mode and server data place, filled through TakeSummaryFacts
 * and written back in one transaction of the default system database. InstallDataListUpdate
 * attaches this to the data module's onDataListUpdate hook.
 */
#include "datalist/DataListUpdate.h"

#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"

namespace rendo {

void UpdateDataListFromInfo(const std::string& folder, const TDataInfomationRec& info) {
    const AppEnvironmentRec& env = AppEnvironment();
    TDataSentakuListCtl ctl;
    ctl.connectionMode = env.connectionMode;
    ctl.SetDataPlace(SysSettings().reg.ServerDataPlace);

    // The read and the write go together or not at all.
    TxScope tx(DM().IBTransactionDEF);
    TDataListRec row;
    row.PASNAME = folder;
    // A folder without a row (the lookup fails or gives REC 0) returns before any commit, so
    // nothing is written.
    if (!ctl.GetDataListRecord(1, row, true) || row.REC == 0) return;

    row.GROUPID = env.groupId;
    row.DATACODE = info.code;
    row.SHOUGOU = info.tradeName;
    TakeSummaryFacts(row, info);
    // Must follow TakeSummaryFacts, which sets the KISHU and KIMATU this period text is built
    // from.
    row.PeriodText = PeriodTextOf(row.KISHU, row.KIMATU);
    row.GASSAN = info.mergedKind;
    // The transaction is committed only when the write succeeded.
    if (ctl.UpdateDataListRecord(row, false, true)) tx.Commit();
}

void TakeSummaryFacts(TDataListRec& row, const TDataInfomationRec& info) {
    row.NENDO = info.fiscalYear;
    row.KISHU = datalist::SlashTextDay(info.yearStart);
    row.KIMATU = datalist::SlashTextDay(info.yearEnd);
    row.DATATYPE = info.dataKind;
    row.CODETYPE = info.codeKind;
    row.TANTOU = info.personInCharge;
    row.VER_MAJOR = info.versionMajor;
    row.VER_MINOR1 = info.versionMinor1;
    row.VER_MINOR2 = info.versionMinor2;
    row.VER_TEXT = info.versionName;
}

void InstallDataListUpdate(TDM& dm) {
    dm.onDataListUpdate = [](const std::string& folder, const TDataInfomationRec& info) {
        UpdateDataListFromInfo(folder, info);
    };
}

}  // namespace rendo
