/*
 * Keeps the group's list of data sets on shared server drives in SERVERDATALIST and
 * CHILD_SERVERDATALIST, keyed by group and the drive letter of each path. ServerExecute either
 * rescans a drive or loads the stored rows. A rescan empties the drive's stored rows and builds
 * the list in memory from the folder tree. A load fills rows and children and attaches each child
 * to its parent. The update and delete methods mirror a list record into those tables, find the
 * server row by its exact path, and carry DATALOCK back to the local list rows with the same path.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "controls/Utils.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"

namespace rendo {

using namespace datalist;

namespace {

// Update assignments for the server tables, which hold no NETDRIVE or KYOYULOCK; ENTTEXT and
// SHOUGOU are appended only when names are to be written.
constexpr const char* kServerSetList =
    " SET PASNAME=:PASNAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,"
    "NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,TANTOU=:TANTOU,"
    "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,"
    "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,"
    "YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
// Insert columns that follow the key columns GROUPID, DRIVELETTER and REC (and ROWNO for
// children).
constexpr const char* kServerValues =
    "ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,"
    "VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3";

// Puts a colon before each name: "ENTTEXT,SHOUGOU" becomes ":ENTTEXT,:SHOUGOU". Stepping two past
// each comma skips the colon just inserted.
std::string Params(const std::string& cols) {
    std::string out = ":" + cols;
    for (std::size_t i = 0; (i = out.find(',', i)) != std::string::npos; i += 2)
        out.replace(i, 1, ",:");
    return out;
}

// Each key breaks ties on path or REC. Key 5 sorts by path alone, and key 1 or any unknown key
// falls back to ascending path whatever descending says.
const char* ServerOrder(int sortKey, bool descending) {
    switch (sortKey) {
        case 2:
            return descending ? "ORDER BY ENTTEXT DESC,PASNAME DESC" : "ORDER BY ENTTEXT,PASNAME";
        case 3:
            return descending ? "ORDER BY NENDO DESC,PASNAME DESC" : "ORDER BY NENDO,PASNAME";
        case 4:
            return descending ? "ORDER BY KISHU DESC,PASNAME DESC" : "ORDER BY KISHU,PASNAME";
        case 6:
            return descending ? "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC"
                              : "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC";
        case 7:
            return descending ? "ORDER BY DATACODE DESC,REC DESC" : "ORDER BY DATACODE,REC";
        case 5:
            return descending ? "ORDER BY PASNAME DESC" : "ORDER BY PASNAME";
        default:
            return "ORDER BY PASNAME";
    }
}

// A placeholder row for a folder found on disk. It carries the empty-area name, NENDO 0, a bare
// period text and NETDRIVE 1, and DataFolder is derived from the row only once PASNAME is set.
TDataSentakuRec EmptyArea(const std::string& path) {
    TDataSentakuRec r;
    r.GROUPID = GroupId();
    r.ENTTEXT = EmptyAreaName();
    r.ListName = r.ENTTEXT;
    r.NENDO = 0;
    r.PeriodText = "～";
    r.NETDRIVE = 1;
    r.PASNAME = path;
    r.DataFolder = DataFolderOf(r);
    return r;
}

// The server REC (and row) of the rows keyed by group, drive letter and path.
struct ServerKey {
    int rec = 0;
    int rowNo = 0;
};
// Matches the exact stored path, not upper-cased as the local list lookups do. When several rows
// match, the last one fetched wins; no match leaves REC 0, which callers take as absent.
ServerKey FindServerRow(const char* table, const TDataListRec& rec, bool child) {
    FbStatement st =
        Statement(std::string("SELECT REC") + (child ? ",ROWNO" : "") + " FROM " + table +
                  " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"
                  " AND (PASNAME=:PASNAME)");
    st.SetInt32("GROUPID", GroupId());
    st.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
    st.SetText("PASNAME", StoredPath(rec.PASNAME));
    st.Execute();
    ServerKey key;
    while (st.Fetch()) {
        key.rec = st.getInt32("REC");
        if (child) key.rowNo = st.getInt32("ROWNO");
    }
    return key;
}

}  // namespace

bool TDataSentakuListCtl::ServerExecute(bool rescan, const std::string& drivePath, int sortKey,
                                        bool descending) {
    // Emptied first, so after a database error both lists stay empty.
    rows.clear();
    children.clear();
    const std::string drive = DriveLetter(drivePath);
    // A rescan deletes this group's rows for the drive in both tables and commits. The list
    // rebuilt below lives only in memory and inserts nothing.
    if (rescan) {
        try {
            TxScope tx(DM().IBTransactionDEF);
            for (const char* table : {"SERVERDATALIST", "CHILD_SERVERDATALIST"}) {
                FbStatement st =
                    Statement(std::string("DELETE FROM ") + table +
                              " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)");
                st.SetInt32("GROUPID", GroupId());
                st.SetText("DRIVELETTER", drive);
                st.Execute();
            }
            tx.Commit();
        } catch (const EFbError& e) {
            ReportDbError(e, "TDataSentakuListCtl.ServerExecute",
                          "共有データリストの取得に失敗しました。", true);
            return false;
        }
        // Two folder levels: each sub-folder of the drive path is an area, and each of its
        // sub-folders a child numbered from 1. An area "sv0001" holding "a" and "b" gives one row
        // whose children have ROWNO 1 and 2, stored both in children and in the area.
        for (const std::string& name : GetSubFolders(drivePath, true)) {
            TDataSentakuRec area = EmptyArea(JoinPath(drivePath, name));
            int rowNo = 0;
            for (const std::string& sub : GetSubFolders(area.PASNAME, true)) {
                TDataListRec child = EmptyArea(JoinPath(area.PASNAME, sub));
                child.ROWNO = ++rowNo;
                child.GASSAN = kGassanChild;
                children.push_back(child);
                area.Children.push_back(child);
            }
            area.ChildCount = static_cast<int>(area.Children.size());
            rows.push_back(std::move(area));
        }
        return true;
    }
    try {
        TxScope tx(DM().IBTransactionDEF);
        const std::string where = " WHERE (DRIVELETTER=:DRIVELETTER) AND (GROUPID=:GROUPID)";
        // Each query appends to rows in turn; EMPTYAREA and NEWAREA are bound only for the queries
        // that name them.
        auto load = [&](const std::string& sql, bool areaNames) {
            FbStatement st = Statement(sql);
            st.SetText("DRIVELETTER", drive);
            if (areaNames) {
                st.SetText("EMPTYAREA", EmptyAreaName());
                st.SetText("NEWAREA", NewAreaName());
            }
            st.SetInt32("GROUPID", GroupId());
            st.Execute();
            while (st.Fetch()) {
                TDataSentakuRec r;
                ReadRow(st, r, true);
                rows.push_back(std::move(r));
            }
        };
        const std::string select = std::string("SELECT ") + kServerColumns + " FROM SERVERDATALIST";
        // Keys 2, 3, 4, 6 and 7 load the named rows in the order asked. The blank, empty-area and
        // new-area rows then follow by path, so they come last; any other key makes one query.
        const bool namedFirst =
            sortKey == 2 || sortKey == 3 || sortKey == 4 || sortKey == 6 || sortKey == 7;
        if (namedFirst) {
            load(select + where +
                     " AND (ENTTEXT<>'' AND ENTTEXT<>:EMPTYAREA AND ENTTEXT<>:NEWAREA) " +
                     ServerOrder(sortKey, descending),
                 true);
            load(select + where +
                     " AND (ENTTEXT='' OR ENTTEXT=:EMPTYAREA OR ENTTEXT=:NEWAREA) ORDER BY PASNAME",
                 true);
        } else {
            load(select + where + " " + ServerOrder(sortKey, descending), false);
        }
        // Children arrive ordered by REC, then path, and keep that order under their parent.
        FbStatement st = Statement(std::string("SELECT ") + kServerChildColumns +
                                   " FROM CHILD_SERVERDATALIST"
                                   " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"
                                   " ORDER BY REC,PASNAME");
        st.SetInt32("GROUPID", GroupId());
        st.SetText("DRIVELETTER", drive);
        st.Execute();
        while (st.Fetch()) {
            TDataListRec child;
            ReadRow(st, child, true);
            children.push_back(child);
            AttachChild(rows, child);
        }
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.ServerExecute",
                      "共有データリストの取得に失敗しました。", true);
        return false;
    }
}

bool TDataSentakuListCtl::UpdateServerDataListRecord(const TDataListRec& rec, bool withNames,
                                                     bool report) {
    // A record with NETDRIVE 0 has no server row and counts as done. Merged-data children go to
    // the child table, and a blank path gives false without any report.
    if (rec.NETDRIVE == 0) return true;
    if (rec.GASSAN == kGassanChild) return UpdateServerDataListChildRecord(rec, withNames, report);
    if (IsBlankText(rec.PASNAME)) return false;
    return Guarded(
        "UpdateServerDataListRecord", "共有データリストの更新に失敗しました。", report, [&] {
            TxScope tx(DM().IBTransactionDEF);
            TDataListRec row = rec;
            // The server REC replaces the local one; it is 0 while the path has no server row.
            row.REC = FindServerRow("SERVERDATALIST", rec, false).rec;
            const std::string key = " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)";
            // The server row is written only while the folder exists on disk, checked as in
            // standalone mode. The statement is prepared before a new REC is known because
            // parameters are bound afterwards.
            if (DM().DirExists(rec.PASNAME, ConnectionMode::StandAlone)) {
                FbStatement st =
                    row.REC != 0
                        ? Statement(std::string("UPDATE SERVERDATALIST") + kServerSetList +
                                    (withNames ? ",ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU" : "") + key +
                                    " AND (REC=:REC)")
                        : Statement(
                              std::string("INSERT INTO SERVERDATALIST(GROUPID,DRIVELETTER,REC,") +
                              kServerValues + ") VALUES(:GROUPID,:DRIVELETTER,:REC," +
                              Params(kServerValues) + ")");
                // A new row takes one above the highest REC of this group and drive, so a highest
                // of 7 gives 8.
                if (row.REC == 0) {
                    FbStatement max =
                        Statement("SELECT MAX(REC) AS RECMAX FROM SERVERDATALIST" + key);
                    max.SetInt32("GROUPID", GroupId());
                    max.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                    max.Execute();
                    row.REC = (max.Fetch() ? max.getInt32("RECMAX") : 0) + 1;
                }
                // DRIVELETTER is not a list column, so BindRecord leaves it and it is bound here.
                BindRecord(st, row);
                st.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                st.Execute();
            }
            // Deletes by row.REC in the same transaction, so a row just inserted or updated is
            // dropped again.
            if (!IsUnnamed(rec.ENTTEXT) && rec.KISHU == 0 && rec.KIMATU == 0) {
                // A named area without a fiscal year is no data set any more.
                FbStatement st = Statement("DELETE FROM SERVERDATALIST" + key + " AND (REC=:REC)");
                BindRecord(st, row);
                st.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                st.Execute();
            }
            // The lock goes to every DATALIST row whose path equals the record's, whether or not a
            // server row was written.
            FbStatement lock =
                Statement("UPDATE DATALIST SET DATALOCK=:DATALOCK WHERE PASNAME=:PASNAME");
            BindRecord(lock, rec);
            lock.Execute();
            tx.Commit();
        });
}

bool TDataSentakuListCtl::UpdateServerDataListChildRecord(const TDataListRec& rec, bool withNames,
                                                          bool report) {
    if (rec.NETDRIVE == 0) return true;
    if (IsBlankText(rec.PASNAME)) return false;
    return Guarded(
        "UpdateServerDataListChildRecord", "共有(子)データリストの更新に失敗しました。", report,
        [&] {
            TxScope tx(DM().IBTransactionDEF);
            TDataListRec row = rec;
            // An existing child row is updated under its own REC and ROWNO. Otherwise the parent
            // folder's server row supplies REC, and the record keeps its own ROWNO.
            const ServerKey found = FindServerRow("CHILD_SERVERDATALIST", rec, true);
            const std::string key = " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)";
            // Empty when neither the child nor its parent folder has a server row; then only the
            // lock below is written.
            std::optional<FbStatement> st;
            if (found.rec != 0) {
                row.REC = found.rec;
                row.ROWNO = found.rowNo;
                st.emplace(DM().IBDatabaseDEF, DM().IBTransactionDEF,
                           std::string("UPDATE CHILD_SERVERDATALIST") + kServerSetList +
                               (withNames ? ",ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU" : "") + key +
                               " AND (REC=:REC) AND (ROWNO=:ROWNO)");
            } else {
                TDataListRec parent = rec;
                parent.PASNAME = ExtractFolder(rec.PASNAME);
                row.REC = FindServerRow("SERVERDATALIST", parent, false).rec;
                if (row.REC != 0)
                    st.emplace(DM().IBDatabaseDEF, DM().IBTransactionDEF,
                               std::string("INSERT INTO CHILD_SERVERDATALIST(GROUPID,DRIVELETTER,"
                                           "REC,ROWNO,") +
                                   kServerValues + ") VALUES(:GROUPID,:DRIVELETTER,:REC,:ROWNO," +
                                   Params(kServerValues) + ")");
            }
            if (st) {
                BindRecord(*st, row);
                st->SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                st->Execute();
            }
            // The lock reaches CHILD_DATALIST rows with the same path in every case.
            FbStatement lock =
                Statement("UPDATE CHILD_DATALIST SET DATALOCK=:DATALOCK WHERE PASNAME=:PASNAME");
            BindRecord(lock, rec);
            lock.Execute();
            tx.Commit();
        });
}

bool TDataSentakuListCtl::DeleteServerDataListChildRecord(const TDataListRec& rec, bool report) {
    // Only records with NETDRIVE exactly 1 and a path are touched; the others count as done. The
    // REC bound is the record's own, so it has to be the server REC for any row to go.
    if (rec.NETDRIVE != 1 || IsBlankText(rec.PASNAME)) return true;
    const bool child = rec.GASSAN == kGassanChild;
    return Guarded("DeleteServerDataListChildRecord", "共有(子)データリストの削除に失敗しました。",
                   report, [&] {
                       TxScope tx(DM().IBTransactionDEF);
                       // A child record removes its one row by REC and ROWNO; a parent record
                       // removes every child row under its REC.
                       FbStatement st = Statement(
                           std::string("DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID "
                                       "AND DRIVELETTER=:DRIVELETTER AND REC=:REC") +
                           (child ? " AND ROWNO=:ROWNO" : ""));
                       BindRecord(st, rec);
                       st.SetText("DRIVELETTER", DriveLetter(rec.PASNAME));
                       st.Execute();
                       tx.Commit();
                   });
}

std::string TDataSentakuListCtl::NewServerFolderName(const std::string& drivePath, int step) {
    int last = 0;
    try {
        TxScope tx(DM().IBTransactionDEF);
        // MAX compares text, so with four digits "sv0012" ranks above "sv0009". The number comes
        // from the last four characters of the highest path and is 0 when that text is shorter or
        // not numeric.
        FbStatement st = Statement(
            "SELECT MAX(PASNAME) AS MAXPATH FROM SERVERDATALIST"
            " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME LIKE :PASNAME)");
        st.SetInt32("GROUPID", GroupId());
        st.SetText("DRIVELETTER", DriveLetter(drivePath));
        st.SetText("PASNAME", StoredPath(JoinPath(drivePath, "sv%")));
        st.Execute();
        if (st.Fetch()) {
            const std::string max = st.getText("MAXPATH");
            if (max.size() >= 4) last = std::atoi(max.substr(max.size() - 4).c_str());
        }
        st.Close();
        tx.Commit();
    } catch (...) {
        return "sv0001";
    }
    char name[16];
    // Pads to at least four digits: highest "sv0012" with step 1 gives "sv0013".
    std::snprintf(name, sizeof name, "sv%.4d", last + step);
    return name;
}

std::vector<std::string> TDataSentakuListCtl::ListSubFolders(const std::string& path,
                                                             bool namesOnly) {
    // The names are kept in folderList and a copy is returned.
    folderList = GetSubFolders(path, namesOnly);
    return folderList;
}

}  // namespace rendo
