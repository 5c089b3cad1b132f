/*
 * Writes data-list rows to the database: slot inserts and updates, lock changes, deletions,
 * merged-member rows and renumbering. Each write opens a transaction on IBTransactionDEF inside
 * Guarded, which carries the operation's name and failure text and a report flag. The transaction
 * is committed as the last step. In server-list mode the writes that return bool report true
 * without touching the database, and a lock change reports failure. Rows with NETDRIVE 1 are also
 * written to the server list inside the same transaction.
 */
#include <cstdint>

#include "datalist/DataListUpdate.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"

namespace rendo {

using namespace datalist;

namespace {

// Shared by the slot table and CHILD_DATALIST. The key fields are not set here; they are bound
// from the record through the statement's WHERE clause.
constexpr const char* kSetList =
    " SET PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,"
    "DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,"
    "DATALOCK=:DATALOCK,KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,"
    "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,"
    "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,"
    "YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";

// Binds by name, then executes the statement.
void Run(FbStatement&& st, const TDataListRec& rec) {
    BindRecord(st, rec);
    st.Execute();
}

}  // namespace

bool TDataSentakuListCtl::InsertDataListRecord(TDataListRec& rec, bool report) {
    if (serverListMode) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    if (connectionMode == 0) return true;  // the fixed slots are there already
    return Guarded("InsertDataListRecord", "データリストの追加に失敗しました。", report, [&] {
        TxScope tx(DM().IBTransactionDEF);
        // The number is stored in the caller's record before binding, so the new row and the
        // record carry the same REC.
        rec.REC = GetDataFolderName(1);
        const std::string cols =
            "REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
            "DATALOCK,KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,GASSAN,DATACODE,"
            "DATA_STATUS,YOBI1,YOBI2,YOBI3";
        // Each comma becomes ",:" and i skips the inserted colon, so "REC,GROUPID" becomes
        // ":REC,:GROUPID".
        std::string values = ":" + cols;
        for (std::size_t i = 0; (i = values.find(',', i)) != std::string::npos; i += 2)
            values.replace(i, 1, ",:");
        // With a data place the row goes into TableName() with its place number; otherwise into
        // DATALIST.
        FbStatement st =
            DataPlace() > 0
                ? Statement("INSERT INTO " + TableName() + "(DATAPLACEREC," + cols +
                            ") VALUES(:DATAPLACEREC," + values + ")")
                : Statement("INSERT INTO DATALIST(" + cols + ") VALUES(" + values + ")");
        BindPlace(st);
        Run(std::move(st), rec);
        tx.Commit();
    });
}

bool TDataSentakuListCtl::UpdateDataListRecord(const TDataListRec& rec, bool withNames,
                                               bool report) {
    if (serverListMode) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    // REC 0 is never updated.
    if (rec.REC == 0) return false;
    // Member rows are routed to the member table, whose own rules apply.
    if (rec.GASSAN == kGassanChild) return UpdateDataListChildRecord(rec, withNames, report);
    return Guarded("UpdateDataListRecord", "データリストの更新に失敗しました。", report, [&] {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st =
            Statement("UPDATE " + TableName() + kSetList + " WHERE (REC=:REC)" + PlaceCondition());
        BindPlace(st);
        Run(std::move(st), rec);
        // A slot counts as emptied when it has no SHOUGOU and both KISHU and KIMATU are 0.
        if (rec.SHOUGOU.empty() && rec.KISHU == 0 && rec.KIMATU == 0) {
            // The slot was emptied: its merged members go with it.
            Run(Statement("DELETE FROM CHILD_DATALIST WHERE REC=:REC AND GROUPID=:GROUPID"), rec);
        }
        if (rec.NETDRIVE == 1) UpdateServerDataListRecord(rec, withNames, false);
        tx.Commit();
    });
}

// The lock is changed only when the stored DATALOCK, with NULL read as 0, still equals from.
// Written means exactly one row changed; Lost means it no longer matched (from 0 to 5 on a row
// holding 3 gives Lost); Failed covers server-list mode, REC 0 and a failed guarded call.
// rec.DATALOCK changes only on Written.
LockWrite TDataSentakuListCtl::ChangeDataLock(TDataListRec& rec, int from, int to, bool report) {
    if (serverListMode || rec.REC == 0) return LockWrite::Failed;
    bool written = false;
    const bool ok =
        Guarded("UpdateDataListRecord", "データリストの更新に失敗しました。", report, [&] {
            TxScope tx(DM().IBTransactionDEF);
            FbStatement st =
                Statement("UPDATE " + TableName() +
                          " SET DATALOCK=:TOLOCK WHERE (REC=:REC) AND (GROUPID=:GROUPID) AND "
                          "(COALESCE(DATALOCK,0)=:FROMLOCK)" +
                          PlaceCondition());
            BindPlace(st);
            st.SetInt32("TOLOCK", to);
            st.SetInt32("REC", rec.REC);
            st.SetInt32("FROMLOCK", from);
            st.SetInt32("GROUPID", GroupId());
            st.Execute();
            written = st.AffectedRows() == 1;
            if (!written) return;  // nothing changed: the transaction ends empty
            // A copy carries the new lock to the server list, so the caller's record changes only
            // after the commit.
            TDataListRec changed = rec;
            changed.DATALOCK = to;
            if (changed.NETDRIVE == 1) UpdateServerDataListRecord(changed, false, false);
            tx.Commit();
        });
    if (!ok) return LockWrite::Failed;
    if (!written) return LockWrite::Lost;
    rec.DATALOCK = to;
    return LockWrite::Written;
}

bool TDataSentakuListCtl::DeleteDataListRecord(const TDataListRec& rec, bool report) {
    if (serverListMode) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    // In stand-alone mode a member row is deleted from the member table only.
    if (connectionMode == 0 && rec.GASSAN == kGassanChild)
        return DeleteDataListChildRecord(rec, report);
    return Guarded("DeleteDataListRecord", "データリストの削除に失敗しました。", report, [&] {
        TxScope tx(DM().IBTransactionDEF);
        // REC above the fixed slots: a fixed slot is emptied, never deleted.
        FbStatement st = Statement("DELETE FROM " + TableName() +
                                   " WHERE (PASNAME=:PASNAME) AND (REC>:REC)" + PlaceCondition());
        // The row is found by path; the REC parameter holds the fixed-slot count, so a fixed slot
        // never matches.
        st.SetText("PASNAME", StoredPath(rec.PASNAME));
        st.SetInt32("REC", ProductInfo().dataListCnt);
        BindPlace(st);
        st.Execute();
        // Passed false for report, so a failure here is not reported separately.
        DeleteDataListChildRecord(rec, false);
        tx.Commit();
    });
}

// The names are always written for a child row.
bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataListRec& rec,
                                                    [[maybe_unused]] bool withNames, bool report) {
    if (serverListMode) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    // Member rows are written only in stand-alone mode; other modes report success without
    // writing.
    if (connectionMode != 0) return true;
    return Guarded(
        "UpdateDataListChildRecord", "(子)データリストの更新に失敗しました。", report, [&] {
            TxScope tx(DM().IBTransactionDEF);
            const char* key = " WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID";
            // Counts first so the same call updates an existing member row or inserts a new one.
            FbStatement count =
                Statement(std::string("SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST") + key);
            BindRecord(count, rec);
            count.Execute();
            const bool found = count.Fetch() && count.getInt32("RECCNT") > 0;
            // Closed before the next statement runs in the same transaction.
            count.Close();
            if (found) {
                Run(Statement(std::string("UPDATE CHILD_DATALIST") + kSetList + key), rec);
            } else {
                Run(Statement("INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,"
                              "PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
                              "TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,KYOYULOCK,"
                              "UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3) "
                              "VALUES(:REC,:ROWNO,:GROUPID,:ENTTEXT,:SHOUGOU,:PASNAME,"
                              ":NETDRIVE,:DATATYPE,:CODETYPE,:NENDO,:KISHU,:KIMATU,:DATALOCK,"
                              ":TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,"
                              ":KYOYULOCK,:UPDATE_LOCK,:GASSAN,:DATACODE,:DATA_STATUS,:YOBI1,"
                              ":YOBI2,:YOBI3)"),
                    rec);
            }
            if (rec.NETDRIVE == 1) UpdateServerDataListChildRecord(rec, true, false);
            tx.Commit();
        });
}

bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataListRec& rec, bool report) {
    if (serverListMode) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    if (connectionMode != 0) return true;
    // A member row deletes only itself; a parent deletes all its members by REC.
    const bool child = rec.GASSAN == kGassanChild;
    return Guarded(
        "DeleteDataListChildRecord", "(子)データリストの削除に失敗しました。", report, [&] {
            TxScope tx(DM().IBTransactionDEF);
            Run(Statement(child ? "DELETE FROM CHILD_DATALIST WHERE REC=:REC AND "
                                  "ROWNO=:ROWNO AND GROUPID=:GROUPID"
                                : "DELETE FROM CHILD_DATALIST WHERE REC=:REC AND "
                                  "GROUPID=:GROUPID"),
                rec);
            if (rec.NETDRIVE == 1) {
                FbStatement st =
                    Statement(child ? "DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID "
                                      "AND DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME"
                                    : "DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID "
                                      "AND DRIVELETTER=:DRIVELETTER AND PASNAME STARTING WITH "
                                      ":PASNAME");
                st.SetInt32("GROUPID", GroupId());
                st.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                st.SetText("PASNAME",
                           StoredPath(child ? rec.PASNAME : IncludeDelimiter(rec.PASNAME)));
                st.Execute();
            }
            tx.Commit();
        });
}

// Closes gaps in the numbers above the fixed slots, in mode 1 only. Sorted in ascending order,
// each target number is already free: with 10 fixed slots, rows 11, 13 and 14 become 11, 12 and
// 13.
void TDataSentakuListCtl::CompactRecNumbers() {
    if (serverListMode || connectionMode != 1) return;
    TxScope tx(DM().IBTransactionDEF);
    std::vector<int> recs;
    {
        FbStatement st = Statement("SELECT REC FROM " + TableName() + " WHERE (REC>:REC)" +
                                   PlaceCondition() + " ORDER BY REC");
        st.SetInt32("REC", ProductInfo().dataListCnt);
        BindPlace(st);
        st.Execute();
        while (st.Fetch()) recs.push_back(st.getInt32("REC"));
    }
    int expected = ProductInfo().dataListCnt + 1;
    FbStatement update = Statement("UPDATE " + TableName() +
                                   " SET REC=:NEWREC WHERE (REC=:OLDREC)" + PlaceCondition());
    BindPlace(update);
    for (int rec : recs) {
        if (rec != expected) {
            update.SetInt32("NEWREC", expected);
            update.SetInt32("OLDREC", rec);
            update.Execute();
        }
        ++expected;
    }
    tx.Commit();
}

// Fills a row from a data info. DATALOCK becomes the operator code only when the data is locked
// with a non-zero code; KYOYULOCK is set to 1 when this operator took the share out, and is never
// cleared here. A positive ROWNO makes the row a member. An unnamed network row or an empty local
// name falls back to SHOUGOU. DataFolder is worked out last, from the fields set above.
void TDataSentakuListCtl::SetFromDataInfo(const TDataInfomationRec& info, TDataListRec& rec) const {
    const AppEnvironmentRec& env = AppEnvironment();
    rec.GROUPID = env.groupId;
    rec.DATACODE = info.code;
    rec.ENTTEXT = info.dataListName;
    rec.SHOUGOU = info.shougou;
    TakeSummaryFacts(rec, info);
    rec.UPDATE_LOCK = info.updateLock;
    rec.PeriodText = PeriodTextOf(rec.KISHU, rec.KIMATU);
    rec.DATALOCK = 0;
    if (info.status == kDataStatusLocked && info.operatorCode != 0)
        rec.DATALOCK = PlainOperatorCode(info.operatorCode);
    if (info.shareStatus == kShareStatusTakenOut && info.shareOperatorCode == env.operatorCode)
        rec.KYOYULOCK = 1;
    if (rec.ROWNO > 0) rec.GASSAN = kGassanChild;
    const bool fallBack = rec.NETDRIVE != 0 ? IsUnnamed(rec.ENTTEXT) : rec.ENTTEXT.empty();
    if (fallBack) rec.ENTTEXT = rec.SHOUGOU;
    rec.ListName = rec.ENTTEXT;
    rec.DataFolder = DataFolderOf(rec);
}

}  // namespace rendo
