// The search conditions and the sort order each operator keeps per list
// (KENSAKUJYOKEN), so that a list opens the way its operator left it.
#pragma once

#include <string>

namespace rendo {

// List kinds.
inline constexpr int kKensakuSelection = 0;  // the data selection's list
inline constexpr int kKensakuShared = 1;     // the shared-data list

struct TDataKensakuRec {
    int operatorCode = 0;
    int listType = kKensakuSelection;
    int JYOKENUSE = 0;  // 1: the conditions apply at every opening
    int DATATYPE = 0;
    int CODETYPE = 0;
    std::string DATACODE;  // code prefix, ASCII
    std::string DATANAME;  // part of the list name, Shift_JIS
    int TANTO = 0;
    std::string DATAVER;  // "%d.%d"
    std::string spare1;
    int verMode = 0;
    std::string SEIHINNAME;  // Shift_JIS
    int sortKey = 0;         // the grid column 0..6
    bool descending = false;
    std::string spare2, spare3;
};

// SORTCOL keeps the sort key one place shifted.
int SortKeyFromColumn(int sortcol);
int SortColumnFromKey(int sortKey);

// A record with the current operator and the given list, all else empty.
TDataKensakuRec ClearedKensakuRec(int listType);

// Loads the conditions of (record.operatorCode, record.listType) into
// record; a missing row is inserted with the cleared values. Each runs in
// the system database's transaction, owning one when none is active.
bool SelectRecord(TDataKensakuRec& record);
bool UpdateRecord(const TDataKensakuRec& record);
bool UpdateRecordSortField(const TDataKensakuRec& record);

}  // namespace rendo
