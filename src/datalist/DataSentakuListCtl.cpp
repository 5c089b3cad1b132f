/*
 * Reads a group's data list from the database into rows and children, and answers single lookups
 * on it. SetDataPlace picks the table and whether the queries carry a DATAPLACEREC condition;
 * PlaceCondition and BindPlace must both be used on a statement, or neither. Execute reads the
 * parents with ReadRow, named ones before blank ones for most sort keys, then reads all children
 * of the group and attaches them. The other methods fetch one record, one parent's children, the
 * next folder number, and whether a path is registered. Each query runs in its own transaction
 * scope; most database errors are reported and the call returns false or 0.
 */
#include "datalist/DataSentakuListCtl.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "controls/ErrorDetail.h"
#include "controls/Message.h"
#include "datalist/DataSentakuListInternal.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"

namespace rendo {

using namespace datalist;

namespace {

// The time part counts ten-thousandths of a second: 86400 seconds times 10000 per day.
constexpr double kTicksPerDay = 86400.0 * 10000.0;

// Gives days plus a fraction of a day, so noon is 432,000,000 ticks, which adds 0.5.
double DayCount(const FbTimestamp& ts) {
    return ts.days + ts.timeTicks / kTicksPerDay;
}

// Every order ends on REC so that rows with equal sort values keep a fixed order. Key 2 sorts by
// name but puts the newest NENDO first even when ascending.
const char* OrderOf(int sortKey, bool descending) {
    static const char* const asc[] = {
        "ORDER BY REC",
        "ORDER BY ENTTEXT,NENDO DESC,REC",
        "ORDER BY NENDO,REC",
        "ORDER BY KISHU,REC",
        "ORDER BY UPPER(PASNAME),REC",
        "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC",
        "ORDER BY DATACODE,REC",
    };
    static const char* const desc[] = {
        "ORDER BY REC DESC",
        "ORDER BY ENTTEXT DESC,NENDO DESC,REC DESC",
        "ORDER BY NENDO DESC,REC DESC",
        "ORDER BY KISHU DESC,REC DESC",
        "ORDER BY UPPER(PASNAME) DESC,REC DESC",
        "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC",
        "ORDER BY DATACODE DESC,REC DESC",
    };
    // A key outside 1..7 falls back to the REC order.
    const int i = sortKey >= 1 && sortKey <= 7 ? sortKey - 1 : 0;
    return descending ? desc[i] : asc[i];
}

}  // namespace

TDataSentakuListCtl::TDataSentakuListCtl() = default;

void TDataSentakuListCtl::SetDataPlace(int place) {
    // Only client/server uses a place; stand-alone always reads DATALIST with no place condition.
    dataPlace_ = connectionMode == ConnectionMode::ClientServer ? place : 0;
    table_ = dataPlace_ > 0 ? "DATALIST_EX" : "DATALIST";
}

std::string TDataSentakuListCtl::PlaceCondition() const {
    return dataPlace_ > 0 ? " AND (DATAPLACEREC=:DATAPLACEREC)" : "";
}

void TDataSentakuListCtl::BindPlace(FbStatement& st) const {
    if (dataPlace_ > 0) st.SetInt32("DATAPLACEREC", dataPlace_);
}

void TDataSentakuListCtl::ReadRow(FbStatement& st, TDataListRec& r, bool serverRow) const {
    // Reset first because callers reuse one record across fetches, and fields the query lacks
    // would otherwise carry over.
    r = TDataListRec{};
    r.REC = st.getInt32("REC");
    // ROWNO is read only when the result has that column; parent queries in Execute do not have
    // it.
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i) == "ROWNO") r.ROWNO = st.getInt32(i);
    // GROUPID comes from the control, not from the row.
    r.GROUPID = GroupId();
    r.DATACODE = st.getText("DATACODE");
    r.ENTTEXT = st.getText("ENTTEXT");
    r.SHOUGOU = st.getText("SHOUGOU");
    r.NENDO = st.getInt32("NENDO");
    r.KISHU = DayCount(st.getTimestamp("KISHU"));
    r.KIMATU = DayCount(st.getTimestamp("KIMATU"));
    r.PeriodText = PeriodTextOf(r.KISHU, r.KIMATU);
    r.PASNAME = NativePath(NativeFileName(st.getText("PASNAME")));
    r.DATATYPE = DataKindOf(st.getInt32("DATATYPE"));
    r.CODETYPE = st.getInt32("CODETYPE");
    r.DATALOCK = st.getInt32("DATALOCK");
    r.TANTOU = st.getInt32("TANTOU");
    r.VER_MAJOR = st.getInt32("VER_MAJOR");
    r.VER_MINOR1 = st.getInt32("VER_MINOR1");
    r.VER_MINOR2 = st.getInt32("VER_MINOR2");
    r.VER_TEXT = st.getText("VER_TEXT");
    r.UPDATE_LOCK = st.getInt32("UPDATE_LOCK");
    r.GASSAN = static_cast<std::uint8_t>(st.getInt32("GASSAN"));
    r.DATA_STATUS = static_cast<std::uint8_t>(st.getInt32("DATA_STATUS"));
    r.YOBI1 = st.getText("YOBI1");
    r.YOBI2 = st.getText("YOBI2");
    r.YOBI3 = st.getText("YOBI3");
    r.ListName = r.ENTTEXT;
    // A server row takes NETDRIVE 1 and KYOYULOCK 0 without reading those columns.
    if (serverRow) {
        r.NETDRIVE = 1;
        r.KYOYULOCK = 0;
        r.DataFolder = DataFolderOf(r);
        return;
    }
    r.NETDRIVE = st.getInt32("NETDRIVE");
    r.KYOYULOCK = st.getInt32("KYOYULOCK");
    r.DataFolder = DataFolderOf(r);
    // A server path that is its own working folder is local after all.
    if (r.PASNAME == r.DataFolder) r.NETDRIVE = 0;
}

bool TDataSentakuListCtl::Execute(int sortKey, bool descending) {
    // Cleared before anything else, so after a failure the rows hold whatever was read before the
    // error, and in server list mode they stay empty.
    rows.clear();
    children.clear();
    if (serverListMode) return true;
    // Keys 2 to 7 read the named rows first and the blank rows, ENTTEXT empty, in a second query
    // after them.
    const bool namedFirst = sortKey >= 2 && sortKey <= 7;
    try {
        TxScope tx(DM().IBTransactionDEF);
        {
            FbStatement count = Statement("SELECT COUNT(REC) AS RECCNT FROM " + table_ +
                                          " WHERE (GROUPID=:GROUPID)" + PlaceCondition());
            count.SetInt32("GROUPID", GroupId());
            BindPlace(count);
            count.Execute();
            // The count only sizes the reservation; the rows come from the queries below.
            if (count.Fetch()) rows.reserve(count.getInt32("RECCNT"));
            count.Close();
        }
        auto load = [&](const std::string& sql) {
            FbStatement st = Statement(sql);
            st.SetInt32("GROUPID", GroupId());
            BindPlace(st);
            st.Execute();
            while (st.Fetch()) {
                TDataSentakuRec r;
                ReadRow(st, r, false);
                rows.push_back(std::move(r));
            }
        };
        std::string first =
            std::string("SELECT ") + kColumns + " FROM " + table_ + " WHERE (GROUPID=:GROUPID)";
        if (namedFirst) first += " AND (ENTTEXT<>'')";
        load(first + PlaceCondition() + " " + OrderOf(sortKey, descending));
        if (namedFirst) {
            // Blank slots follow the named rows whatever the column.
            const char* order = sortKey == 5 ? (descending ? "ORDER BY PASNAME DESC,REC DESC"
                                                           : "ORDER BY PASNAME,REC")
                                             : (descending ? "ORDER BY REC DESC" : "ORDER BY REC");
            load(std::string("SELECT ") + kColumns + " FROM " + table_ +
                 " WHERE (GROUPID=:GROUPID) AND (ENTTEXT='')" + PlaceCondition() + " " + order);
        }
        // Children are read for the whole group with no place condition, and each goes both into
        // children and, through AttachChild, into the rows.
        FbStatement st = Statement(std::string("SELECT ") + kChildColumns +
                                   " FROM CHILD_DATALIST WHERE (GROUPID=:GROUPID)"
                                   " ORDER BY REC,PASNAME");
        st.SetInt32("GROUPID", GroupId());
        st.Execute();
        while (st.Fetch()) {
            TDataListRec child;
            ReadRow(st, child, false);
            children.push_back(child);
            AttachChild(rows, child);
        }
        // Reached only when every query succeeded; an exception skips the commit and falls through
        // to the report and false.
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.Execute", "データリストの取得に失敗しました。", true);
    } catch (const std::exception& e) {
        ShowErrorDetail("データリストの取得に失敗しました。", e.what(), MsgType::Error);
    }
    return false;
}

// Leaves a blank record of the group with only the given path, NENDO 1 and the folder derived from
// them.
void TDataSentakuListCtl::ClearDataListRecord(TDataListRec& rec, std::string path) const {
    rec = TDataListRec{};
    rec.GROUPID = GroupId();
    rec.NENDO = 1;
    rec.PASNAME = std::move(path);
    rec.DataFolder = DataFolderOf(rec);
}

bool TDataSentakuListCtl::GetDataListRecord(int byPath, TDataListRec& rec, bool report) {
    if (serverListMode) return true;
    const std::string entryPath = rec.PASNAME;
    // A path that does not resolve to local data is not an error: the record is cleared to a blank
    // one with an empty path and true is returned.
    if (byPath == 1 && !GetLocalPathToData(rec.PASNAME, rec)) {
        ClearDataListRecord(rec, "");
        return true;
    }
    return Guarded("GetDataListRecord", "データリストの取得に失敗しました。", report, [&] {
        const bool child = rec.GASSAN == kGassanChild;
        // The parent form skips the first four characters of kColumns and puts REC and a zero
        // ROWNO in front of the rest.
        std::string sql =
            child ? std::string("SELECT ") + kChildColumns + " FROM CHILD_DATALIST"
                  : std::string("SELECT REC,0 AS ROWNO,") + (kColumns + 4) + " FROM " + table_;
        if (byPath == 1)
            sql += " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)";
        else if (child)
            sql += " WHERE (REC=:REC) AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)";
        else
            sql += " WHERE (REC=:REC) AND (GROUPID=:GROUPID)";
        // The child table is queried without a place condition or place parameter.
        if (!child) sql += PlaceCondition();
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st = Statement(sql);
        st.SetInt32("GROUPID", GroupId());
        if (byPath == 1) {
            // The path is compared in its stored form, upper-cased, so the lookup ignores case.
            st.SetText("PASNAME", UpperSjis(StoredPath(rec.PASNAME)));
        } else {
            st.SetInt32("REC", rec.REC);
            if (child) st.SetInt32("ROWNO", rec.ROWNO);
        }
        if (!child) BindPlace(st);
        st.Execute();
        // Several rows may match by path; reading stops at the one whose folder equals the path
        // passed in, or else the last row read stays in rec.
        while (st.Fetch()) {
            ReadRow(st, rec, false);
            if (byPath == 1 && rec.DataFolder == entryPath) break;
        }
        st.Close();
        tx.Commit();
    });
}

bool TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& rec, bool report) {
    // Only stand-alone reads children here; otherwise the record is left as it is and true is
    // returned.
    if (serverListMode || connectionMode != ConnectionMode::StandAlone) return true;
    if (!IsMergedParent(rec.GASSAN)) {
        rec.ChildCount = 0;
        rec.Children.clear();
        return true;
    }
    return Guarded("GetDataListChildRecord", "(子)データリストの取得に失敗しました。", report, [&] {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st = Statement(std::string("SELECT ") + kChildColumns +
                                   " FROM CHILD_DATALIST WHERE (REC=:REC) AND (GROUPID=:GROUPID)"
                                   " ORDER BY PASNAME");
        st.SetInt32("REC", rec.REC);
        st.SetInt32("GROUPID", GroupId());
        st.Execute();
        TDataListArray read;
        while (st.Fetch()) {
            TDataListRec child;
            ReadRow(st, child, false);
            read.push_back(std::move(child));
        }
        tx.Commit();
        // The children are replaced only after all of them were read and the transaction
        // committed, so a failure keeps the previous ones.
        rec.Children = std::move(read);
        rec.ChildCount = static_cast<int>(rec.Children.size());
    });
}

int TDataSentakuListCtl::GetDataFolderName(int step) {
    int result = 0;
    try {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st = Statement("SELECT MAX(REC) AS RECMAX FROM " + table_ +
                                   " WHERE (GROUPID=:GROUPID)" + PlaceCondition());
        st.SetInt32("GROUPID", GroupId());
        BindPlace(st);
        st.Execute();
        int max = 0;
        if (st.Fetch()) max = st.getInt32("RECMAX");  // NULL on an empty table
        st.Close();
        tx.Commit();
        // The next folder number is the highest REC plus step: with REC 12 at most and step 1 it
        // is 13. A database error is reported and gives 0.
        result = max + step;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.GetDataFolderName",
                      "最大のレコー番号の取得に失敗しました。", true);
        return 0;
    }
    return result;
}

bool TDataSentakuListCtl::IsDataPathToroku(const std::string& path) {
    bool found = false;
    try {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st =
            Statement("SELECT COUNT(REC) AS RECCNT FROM " + table_ +
                      " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)" + PlaceCondition());
        st.SetInt32("GROUPID", GroupId());
        st.SetText("PASNAME", UpperSjis(StoredPath(path)));
        BindPlace(st);
        st.Execute();
        // The path is compared upper-cased in stored form. A database error is reported and gives
        // false, as if the path were not registered.
        found = st.Fetch() && st.getInt32("RECCNT") > 0;
        st.Close();
        tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.IsDataPathToroku",
                      "データリストの登録チェックに失敗しました。", true);
        return false;
    }
    return found;
}

int TDataSentakuListCtl::FindRecByPath(const std::string& path) {
    try {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement st =
            Statement("SELECT REC FROM " + table_ + " WHERE (PASNAME=:PASNAME)" + PlaceCondition());
        st.SetText("PASNAME", StoredPath(path));
        BindPlace(st);
        st.Execute();
        const int rec = st.Fetch() ? st.getInt32("REC") : 0;
        st.Close();
        tx.Commit();
        return rec;
    } catch (...) {
        return 0;
    }
}

void TDataSentakuListCtl::NumberChildNames(TDataSentakuRec& rec) {
    char prefix[16];
    for (std::size_t i = 0; i < rec.Children.size(); ++i) {
        // %.2d pads to at least two digits, so the third child's name becomes "03 " followed by
        // its ENTTEXT, and the hundredth gets "100 ".
        std::snprintf(prefix, sizeof prefix, "%.2d ", static_cast<int>(i + 1));
        rec.Children[i].ListName = prefix + rec.Children[i].ENTTEXT;
    }
}

void TDataSentakuListCtl::RemoveChild(TDataSentakuRec& rec, int index) {
    // An index outside the children is ignored; otherwise ChildCount is brought back in step with
    // the vector.
    if (index < 0 || index >= static_cast<int>(rec.Children.size())) return;
    rec.Children.erase(rec.Children.begin() + index);
    rec.ChildCount = static_cast<int>(rec.Children.size());
}

}  // namespace rendo
