/*
 * Maps between the data folder paths a data set is opened from and the paths the data list stores.
 * A path is cut into components at either slash, and a numeric component names a list slot (REC).
 * Outside client-server mode, a path that no list row holds and that is not on a network share
 * counts as a local working copy. Its slot number then leads back to the registered row's stored
 * path.
 */
#include <cstdlib>

#include "controls/Utils.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"

namespace rendo {

using namespace datalist;

namespace {

// Splits at every backslash or slash and keeps empty components, so an empty path gives one empty
// component and back() is always valid; "C:\DATA\12\" gives {"C:", "DATA", "12", ""}.
std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Only 1 to 9 ASCII digits are read, so atoi cannot overflow an int: "007" gives 7, while "",
// "12a" or ten digits give 0.
int SlotNumber(const std::string& part) {
    if (part.empty() || part.size() > 9) return 0;
    for (char c : part)
        if (c < '0' || c > '9') return 0;
    return std::atoi(part.c_str());
}

// Adds RECCNT over every result row, so a UNION ALL with one count per table gives their total.
int CountRows(FbStatement& st) {
    st.Execute();
    int total = 0;
    while (st.Fetch()) total += st.getInt32("RECCNT");
    return total;
}

}  // namespace

// Only the first component equal to DATA or CB_DATA in any letter case counts, and the sub-folder
// keeps its own case: "D:\Work\data\12\kids" gives rec 12 and "kids". With no such component, or
// with it last, rec is 0.
TSlotSplit SplitSlotPath(const std::string& path) {
    const std::vector<std::string> parts = PathParts(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string part = UpperSjis(parts[i]);
        if (part != "DATA" && part != "CB_DATA") continue;
        TSlotSplit split;
        if (i + 1 < parts.size()) split.rec = SlotNumber(parts[i + 1]);
        if (i + 2 < parts.size()) split.subFolder = parts[i + 2];
        return split;
    }
    return {};
}

// Any mode but standalone looks the path up in the list, where a database error is reported rather
// than thrown and REC keeps what ClearDataListRecord gave it.
int TDataSentakuListCtl::GetRecNoFromPath(const std::string& path) {
    if (IsBlankText(path)) return 0;
    if (connectionMode == ConnectionMode::StandAlone) return SplitSlotPath(path).rec;
    TDataListRec rec;
    ClearDataListRecord(rec, path);
    GetDataListRecord(1, rec, true);
    return rec.REC;
}

bool TDataSentakuListCtl::ConvLocalPathToSharePath(const std::string& path, TSharePath& out) {
    // The blank and client-server returns hand back the given path with both flags 0.
    out = TSharePath{path, 0, 0};
    if (IsBlankText(path)) return false;
    if (connectionMode == ConnectionMode::ClientServer) return true;
    const std::string universal = GetUniversalPath(path);
    out.path = universal;
    try {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement count = Statement(
            "SELECT COUNT(REC) AS RECCNT FROM DATALIST"
            " WHERE (GROUPID=:GROUPID1) AND (UPPER(PASNAME)=:PASNAME1)"
            " UNION ALL "
            "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST"
            " WHERE (GROUPID=:GROUPID2) AND (UPPER(PASNAME)=:PASNAME2)");
        count.SetInt32("GROUPID1", GroupId());
        count.SetInt32("GROUPID2", GroupId());
        count.SetText("PASNAME1", UpperSjis(StoredPath(universal)));
        count.SetText("PASNAME2", UpperSjis(StoredPath(universal)));
        if (CountRows(count) == 0 && !IsNetworkPath(universal)) {
            // A local working folder: the slot row says where it came from.
            const TSlotSplit split = SplitSlotPath(universal);
            // Looked up by REC alone. With no row, the universal path and zero flags remain;
            // "C:\Work\DATA\12\kids" yields row 12's stored path joined with "kids".
            FbStatement st =
                Statement("SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST WHERE REC=:REC");
            st.SetInt32("REC", split.rec);
            st.Execute();
            if (st.Fetch()) {
                out.path = NativePath(NativeFileName(st.getText("PASNAME")));
                if (!split.subFolder.empty()) out.path = JoinPath(out.path, split.subFolder);
                out.NETDRIVE = st.getInt32("NETDRIVE");
                out.KYOYULOCK = st.getInt32("KYOYULOCK");
            }
            st.Close();
        }
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.ConvLocalPathToSharePath",
                      "共有データパスの変換に失敗しました。", true);
        return false;
    }
}

bool TDataSentakuListCtl::GetLocalPathToData(const std::string& path, TDataListRec& rec) {
    // Set first, so the early returns leave PASNAME as passed.
    rec.PASNAME = path;
    if (IsBlankText(path)) return false;
    if (connectionMode == ConnectionMode::ClientServer) return true;
    const bool child = rec.GASSAN == kGassanChild;
    try {
        TxScope tx(DM().IBTransactionDEF);
        FbStatement count = Statement(std::string("SELECT COUNT(REC) AS RECCNT FROM ") +
                                      (child ? "CHILD_DATALIST" : "DATALIST") +
                                      " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)");
        count.SetInt32("GROUPID", GroupId());
        count.SetText("PASNAME", UpperSjis(StoredPath(path)));
        if (CountRows(count) == 0 && !IsNetworkPath(path)) {
            // Unlike SplitSlotPath, the slot is taken by position: for a parent it is the last
            // component, as in "C:\Work\12".
            const std::vector<std::string> parts = PathParts(ExcludeDelimiter(path));
            if (!child) {
                FbStatement st = Statement("SELECT PASNAME FROM DATALIST WHERE (REC=:REC)");
                st.SetInt32("REC", SlotNumber(parts.back()));
                st.Execute();
                if (st.Fetch()) {
                    rec.PASNAME = NativePath(NativeFileName(st.getText("PASNAME")));
                    rec.DataFolder = path;
                }
                st.Close();
            } else if (parts.size() >= 2) {
                FbStatement st = Statement("SELECT PASNAME FROM CHILD_DATALIST WHERE (REC=:REC)");
                st.SetInt32("REC", SlotNumber(parts[parts.size() - 2]));
                st.Execute();
                while (st.Fetch()) {
                    const std::string pas = NativePath(NativeFileName(st.getText("PASNAME")));
                    if (ExtractFileName(ExcludeDelimiter(pas)) == parts.back()) {
                        rec.PASNAME = pas;
                        rec.DataFolder = path;
                        break;
                    }
                }
                st.Close();
            }
        }
        // True whenever no database error occurs, even if nothing was traced; DataFolder is set
        // only when a row is found.
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataSentakuListCtl.GetLocalPathToData",
                      "データリストの取得に失敗しました。", true);
        return false;
    }
}

}  // namespace rendo
