/*
 * Fills TDataInfomation's record from databases instead of from the information file.
 * GetDataInfoRec reads the user database in one transaction: the ACCDEF1 summary, the lowest
 * ACCVERSION row, branch and department counts, journal counts and two registry settings.
 * ReadServerInfo, reached from ReadIniFile when files are on the server, first looks in the system
 * database's data list for a locked row for the folder. A locked row answers alone; otherwise
 * ExamineUserDatabase checks whether the user database is in use and reads its summary.
 * GetDataInfoRec and ReadServerInfo open a closed database for the call and close it again, while
 * the other methods connect through fnAccDatConnected and disconnect when done.
 */
#include <cstdint>

#include "controls/ErrorDetail.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationInternal.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "db/SettingsRegistry.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

using namespace datainfo;

namespace {

// Engine code of a dynamic-SQL error, the one engine error GetDataInfoRec passes on instead of
// reporting.
constexpr std::int64_t kDsqlError = 335544569;  // isc_dsql_error

constexpr const char* kBasicGroup = "基本設定";

// Integer setting from the basic-settings group with "0" as default; the cast keeps only its low 8
// bits.
std::uint8_t ReadRegByte(const char* key) {
    return static_cast<std::uint8_t>(GetAccReg(kBasicGroup, key, kRegInteger, "0").integer);
}

// The summary columns ACCDEF1 and the data list share; the data set's code
// is in codeColumn.
void ReadSummary(const FbStatement& q, const char* codeColumn, TDataInfomationRec& r) {
    // ACCDEF1 and the data list name these columns alike. Only the code column differs: SCODE1 in
    // ACCDEF1 and DATACODE in the list.
    r.dataListName = q.getText("ENTTEXT");
    r.code = q.getText(codeColumn);
    r.dataKbn = q.getInt32("DATATYPE");
    r.codeKbn = q.getInt32("CODETYPE");
    r.shougou = q.getText("SHOUGOU");
    r.nendo = q.getInt32("NENDO");
    // KISHU and KIMATU arrive as day counts and are kept as "yyyy/mm/dd" text.
    r.kishu = SlashDate(q.getDate("KISHU"));
    r.kimatu = SlashDate(q.getDate("KIMATU"));
    r.tanto = q.getInt32("TANTOU");
}

// Closes the user database again when the caller opened it for the call.
void CloseOwned(bool owned) {
    if (!owned) return;
    FbAttachment& db = DM().IBDatabaseDAT;
    try {
        // A Close that fails with an engine error falls back to ForceClose and is not thrown on.
        // This matters because GetDataInfoRec calls this inside its catch blocks before rethrowing
        // or reporting.
        db.Close();
    } catch (const EFbError&) {
        db.ForceClose();
    }
}

void Fill(TDataInfomation& self, TDataInfomationRec& r) {
    TDM& dm = DM();
    // Every read below shares one user-database transaction, committed only at the end.
    TxScope tx(dm.IBTransactionDAT);
    {
        FbStatement q(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                      "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,"
                      "KIMATU,SITEN,BUMON,DATALOCK FROM ACCDEF1 WHERE REC=1");
        q.Execute();
        // Only the REC=1 row is read; without it, the summary, branch, department and lock fields
        // keep their cleared values.
        if (q.Fetch()) {
            ReadSummary(q, "SCODE1", r);
            r.kana = q.getText("SKANA");
            r.siten = q.getInt32("SITEN");
            r.bumon = q.getInt32("BUMON");
            r.updateLock = q.getInt32("DATALOCK");
            q.Close();
        }
    }
    r.gassanKbn = ReadRegByte("合算データ区分");
    {
        // Ordered ascending, so when several rows have REC=1 the first fetched is the lowest
        // version.
        FbStatement q(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                      "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1 "
                      "ORDER BY MAJOR,MINOR1,MINOR2");
        q.Execute();
        if (q.Fetch()) {
            r.versionMajor = q.getInt32("MAJOR");
            r.versionMinor1 = q.getInt32("MINOR1");
            r.versionMinor2 = q.getInt32("MINOR2");
            q.Close();
        }
        // The name is looked up even without a version row, from 0 and 0.
        r.versionName = self.VersionName(r.versionMajor, r.versionMinor1);
    }
    // Counts rows of one table; a query that returns no row gives 0.
    auto count = [&](const char* sql) {
        FbStatement q(dm.IBDatabaseDAT, dm.IBTransactionDAT, sql);
        q.Execute();
        const std::int32_t n = q.Fetch() ? q.getInt32("RECCNT") : 0;
        q.Close();
        return n;
    };
    // Codes are counted only when the data set uses branches or departments (value above 0), and
    // empty codes are left out.
    if (r.siten > 0)
        r.sitenCount = count("SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE <> ''");
    if (r.bumon > 0)
        r.bumonCount = count("SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST WHERE BCODE <> ''");
    r.siwake = dm.GetYukouSiwakeCount("");
    r.totalSiwake = dm.GetSiwakeCount("").total;
    // An error on this read gives 0 rather than failing the whole fill.
    try {
        r.gassanKbn = ReadRegByte("合算データ区分");
    } catch (const std::exception&) {
        r.gassanKbn = 0;
    }
    r.useMyNumber = ReadRegByte("＃USE");
    // Reached only after every read above succeeded; an exception skips the commit.
    tx.Commit();
}

}  // namespace

bool TDataInfomation::GetDataInfoRec(TDataInfomationRec& r) {
    static const char* const kMessage = "基本情報の取得に失敗しました。\r(iniファイル)";
    ClearRec(r);
    TDM& dm = DM();
    bool owned = false;
    try {
        // With no open user database, it is opened from the current host, data folder and data
        // file, and owned marks that closing it is this call's job.
        if (!dm.IBDatabaseDAT.isOpen()) {
            const auto& env = AppEnvironment();
            dm.IBDatabaseDAT.Open(
                TDM::DatabasePath(env.hostName, env.dataFolder, ProductInfo().dataFile),
                TDM::Login());
            owned = true;
        }
        Fill(*this, r);
        CloseOwned(owned);
        return true;
    } catch (const EFbError& e) {
        CloseOwned(owned);
        // The database is closed before the rethrow, so the caller gets the dynamic-SQL error with
        // an owned attachment already closed.
        if (e.engineCode() == kDsqlError) throw;
        ReportDbError(e, "TDataInfomation.GetDataInfoRec", kMessage, true);
    } catch (const std::exception& e) {
        CloseOwned(owned);
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    return false;
}

bool TDataInfomation::GetDataInfoRecOf(const std::string& folder, TDataInfomationRec& r) {
    ClearRec(r);
    TDM& dm = DM();
    if (!dm.fnAccDatConnected("", folder, false)) return false;
    // The destructor disconnects even when GetDataInfoRec rethrows the dynamic-SQL error.
    struct Closer {
        const std::string& folder;
        ~Closer() { DM().fnAccDatDisconnected(folder, false, false); }
    } closer{folder};
    return GetDataInfoRec(r);
}

bool TDataInfomation::ExamineUserDatabase(const std::string& host, const std::string& folder,
                                          TDataInfomationRec& r) {
    TDM& dm = DM();
    bool checked = false;
    const bool inUse = dm.AccDatInConnection(1, host, false, folder, &checked);
    // A use that could not be checked is no free data set (the check has
    // told why): refused like one that cannot be read.
    if (!checked || !dm.fnAccDatConnected(host, folder, false)) {
        r.status = kDataStatusUnreadable;
        return true;
    }
    struct Closer {
        const std::string& folder;
        ~Closer() { DM().fnAccDatDisconnected(folder, false, false); }
    } closer{folder};
    // GetDataInfoRec clears r first, so the status is set after it. Its result is not checked, and
    // a failed read still reports in use or free.
    GetDataInfoRec(r);
    r.status = inUse ? kDataStatusInUse : kDataStatusFree;
    return true;
}

bool TDataInfomation::ReadServerInfo(const std::string& host, const std::string& folder,
                                     TDataInfomationRec& r) {
    TDM& dm = DM();
    const auto& env = AppEnvironment();
    // The stored path is upper-cased as the query upper-cases PASNAME, so ASCII letter case does
    // not stop a match.
    const std::string upper = UpperSjis(StoredPath(folder));
    // Slots of the standard data place are listed in DATALIST, any other folder in DATALIST_EX.
    const std::string table = InStandardDataPlace(StoredPath(folder)) ? "DATALIST" : "DATALIST_EX";
    const bool owned = !dm.IBDatabaseDEF.isOpen();
    // When the system database cannot be opened, the lock state is unknown and the user database
    // alone decides.
    if (owned && !dm.fnAccDefConnected(host, true)) return ExamineUserDatabase(host, folder, r);
    bool locked = false;
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement q(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                      "SELECT D.DATALOCK,O.OPCODE,O.OPNAME,"
                      "D.ENTTEXT,D.DATACODE,D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,"
                      "D.KIMATU,D.TANTOU,D.UPDATE_LOCK,D.VER_TEXT FROM " +
                          table +
                          " D LEFT JOIN OPERATOR O ON(D.GROUPID=O.GROUPID AND "
                          "D.DATALOCK=O.OPCODE) WHERE (D.DATALOCK<>0)AND(UPPER(D.PASNAME)=:"
                          "PASNAME)AND(D.GROUPID=:GROUPID)");
        q.SetText("PASNAME", upper);
        q.SetInt32("GROUPID", env.groupId);
        q.Execute();
        // Only locked rows (DATALOCK<>0) are selected; if several match, the last one fetched
        // fills r.
        while (q.Fetch()) {
            locked = true;
            r.status = kDataStatusLocked;
            // Codes are made unique across groups: OPCODE 12 in group 3 becomes 30012.
            r.operatorCode = q.getInt32("OPCODE") + env.groupId * 10000;
            r.operatorName = q.getText("OPNAME");
            ReadSummary(q, "DATACODE", r);
            r.updateLock = q.getInt32("UPDATE_LOCK");
            r.versionName = q.getText("VER_TEXT");
        }
        tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataInfomation.ReadIniFile", "ロック情報の取得に失敗しました。", true);
        // A failed lookup counts as not locked: r is cleared and the user database is examined as
        // if no row matched.
        locked = false;
        ClearRec(r);
    }
    // Closed only when this call opened it, with ForceClose as the fallback.
    if (owned) {
        try {
            dm.IBDatabaseDEF.Close();
        } catch (const EFbError&) {
            dm.IBDatabaseDEF.ForceClose();
        }
    }
    if (locked) return true;
    return ExamineUserDatabase(host, folder, r);
}

void TDataInfomation::UpdateDataInfomation(const std::string& host, const std::string& folder,
                                           const TDataInfomationRec& r) {
    static const char* const kMessage = "データ情報の更新に失敗しました。";
    TDM& dm = DM();
    // A user database that cannot be opened is left alone, with no message from here.
    if (!dm.fnAccDatConnected(host, folder, false)) return;
    FbTransaction& tx = dm.IBTransactionDAT;
    try {
        if (!tx.active()) tx.Start();
        std::string name = r.dataListName;
        // An empty name keeps the stored ENTTEXT, while the update lock is written either way.
        if (name.empty()) {
            FbStatement q(dm.IBDatabaseDAT, tx, "SELECT ENTTEXT FROM ACCDEF1 WHERE REC=1");
            q.Execute();
            if (q.Fetch()) name = q.getText("ENTTEXT");
            q.Close();
        }
        // Fitted to 40 through LeftFit, then trimmed.
        name = TrimWide(LeftFit(name, 40));
        FbStatement u(dm.IBDatabaseDAT, tx,
                      "UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,DATALOCK=:DATALOCK WHERE REC=1");
        u.SetText("ENTTEXT", name);
        u.SetInt32("DATALOCK", r.updateLock);
        u.Execute();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.UpdateDataInfomation", kMessage, true);
    } catch (const std::exception& e) {
        ShowErrorDetail(kMessage, e.what(), MsgType::Error);
    }
    // The commit has its own try, so the disconnect below is reached after a failed commit too.
    try {
        if (tx.active()) tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.UpdateDataInfomation", kMessage, true);
    }
    dm.fnAccDatDisconnected(folder, false, false);
}

}  // namespace rendo
