// The data list: the system database's registry of company data sets for
// the operator's group, their data folders, their merged-data children, the
// list of data sets found on shared server drives, and the shared fetch and
// store of a data set.
//
// Every operation joins the system database's default transaction when the
// caller holds it, otherwise runs in one of its own. Where an operation takes
// `report`, a database error is reported and gives false when it is set, and
// is thrown to the caller otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datalist/DataListRec.h"
#include "db/DataInfomationRec.h"
#include "env/ConnectionMode.h"

namespace rendo {

class FbStatement;

// Outputs of ConvLocalPathToSharePath.
struct TSharePath {
    std::string path;
    std::int32_t NETDRIVE = 0;
    std::int32_t KYOYULOCK = 0;
};

enum class LockWrite {
    Written,  // the list held `from` and now holds `to`
    Lost,     // the list no longer held `from`: somebody else was first
    Failed,   // a database error (reported when asked to)
};

class TDataSentakuListCtl {
public:
    TDataSentakuListCtl();

    // Copied from AppEnvironment().connectionMode by the creator.
    ConnectionMode connectionMode = ConnectionMode::StandAlone;
    // Set by the shared-data dialog: the data-list operations then do nothing.
    bool serverListMode = false;

    int RecCount() const { return static_cast<int>(rows.size()); }
    int ChildCount() const { return static_cast<int>(children.size()); }
    TDataSentakuRecArray rows;
    TDataListArray children;
    std::vector<std::string> folderList;

    void SetDataPlace(int place);
    int DataPlace() const { return dataPlace_; }
    const std::string& TableName() const { return table_; }

    // sortKey 1 REC, 2 name, 3 term, 4 start, 5 path, 6 version, 7 code.
    // Blank slots come last for keys 2..7. False after a reported error.
    bool Execute(int sortKey, bool descending);
    bool ServerExecute(bool rescan, const std::string& drivePath, int sortKey, bool descending);

    // path by value: callers pass the record's own PASNAME.
    void ClearDataListRecord(TDataListRec& rec, std::string path) const;
    bool GetDataListRecord(int byPath, TDataListRec& rec, bool report);
    bool InsertDataListRecord(TDataListRec& rec, bool report);
    bool UpdateDataListRecord(const TDataListRec& rec, bool withNames, bool report);
    bool DeleteDataListRecord(const TDataListRec& rec, bool report);
    // Moves the row's DATALOCK from `from` to `to` only while the list still
    // holds `from`, so that two operators toggling one lock never both win.
    // rec.DATALOCK follows a written change.
    LockWrite ChangeDataLock(TDataListRec& rec, int from, int to, bool report);
    bool GetDataListChildRecord(TDataSentakuRec& rec, bool report);
    bool UpdateDataListChildRecord(const TDataListRec& rec, bool withNames, bool report);
    bool DeleteDataListChildRecord(const TDataListRec& rec, bool report);

    int GetDataFolderName(int step);
    bool IsDataPathToroku(const std::string& path);
    int GetRecNoFromPath(const std::string& path);
    bool ConvLocalPathToSharePath(const std::string& path, TSharePath& out);
    bool GetLocalPathToData(const std::string& path, TDataListRec& rec);
    // Throws on a database error.
    void CompactRecNumbers();
    void SetFromDataInfo(const TDataInfomationRec& info, TDataListRec& rec) const;

    bool UpdateServerDataListRecord(const TDataListRec& rec, bool withNames, bool report);
    bool UpdateServerDataListChildRecord(const TDataListRec& rec, bool withNames, bool report);
    bool DeleteServerDataListChildRecord(const TDataListRec& rec, bool report);
    std::string NewServerFolderName(const std::string& drivePath, int step);
    std::vector<std::string> ListSubFolders(const std::string& path, bool namesOnly);

    static void NumberChildNames(TDataSentakuRec& rec);
    static void RemoveChild(TDataSentakuRec& rec, int index);
    int FindRecByPath(const std::string& path);

    bool LoadSharedRecord(const std::string& path, TDataSentakuRec& rec);
    // 1 fetched, 0 not, -1 refused (in use or damaged on the server).
    int DownloadSharedData(TDataSentakuRec& rec, bool quiet);
    // 1 stored, 0 not, -1 refused.
    int UploadSharedData(TDataSentakuRec& rec, bool quiet);

    // Fills a record from the current row of a select over the list columns.
    void ReadRow(FbStatement& st, TDataListRec& rec, bool serverRow) const;

private:
    std::string PlaceCondition() const;
    void BindPlace(FbStatement& st) const;
    void ShowShareStatus(const std::string& folderLabel, const std::string& path,
                         const TDataInfomationRec& info, const std::string& text, bool quiet);

    int dataPlace_ = 0;
    std::string table_ = "DATALIST";
};

// The folder of a slot in a data folder path: the component after the first
// "DATA" or "CB_DATA" as a number (0 when there is none), and the sub-folder
// name after it.
struct TSlotSplit {
    int rec = 0;
    std::string subFolder;
};
TSlotSplit SplitSlotPath(const std::string& path);

}  // namespace rendo
