// One row of the data list in memory, and the list as loaded. Texts are the
// Shift_JIS bytes of the system database; PeriodText is UTF-8 for display.
// Paths (PASNAME, DataFolder) are the file system's names: the statements
// that read and bind PASNAME convert it (platform/StoredPath.h), so a path
// is opened and compared as it stands and shown with PathText.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/DataKind.h"

namespace rendo {

// The columns of a DATALIST row keep their names; what the program adds
// names its fact (the naming rule is at TDataInfomationRec).
struct TDataListRec {
    std::int32_t REC = 0;
    std::int32_t ROWNO = 0;  // 0 for parent rows
    std::int32_t GROUPID = 0;
    std::string DATACODE;
    std::string ENTTEXT;
    std::string SHOUGOU;
    std::int32_t NENDO = 0;
    std::string PeriodText;
    double KISHU = 0;  // days since 1899-12-30
    double KIMATU = 0;
    std::int32_t NETDRIVE = 0;
    std::string PASNAME;  // the file system's name, native separators
    std::string DataFolder;
    DataKind DATATYPE = DataKind::None;
    std::int32_t CODETYPE = 0;
    std::int32_t DATALOCK = 0;
    std::int32_t KYOYULOCK = 0;
    std::int32_t TANTOU = 0;
    std::int32_t VER_MAJOR = 0;
    std::int32_t VER_MINOR1 = 0;
    std::int32_t VER_MINOR2 = 0;
    std::string VER_TEXT;
    std::int32_t UPDATE_LOCK = 0;
    std::uint8_t GASSAN = 0;
    std::string ListName;
    std::uint8_t DATA_STATUS = 0;
    std::string YOBI1;
    std::string YOBI2;
    std::string YOBI3;
};

using TDataListArray = std::vector<TDataListRec>;

struct TDataSentakuRec : TDataListRec {
    std::int32_t ChildCount = 0;
    TDataListArray Children;
};

using TDataSentakuRecArray = std::vector<TDataSentakuRec>;

// Merged-data kinds.
inline constexpr std::uint8_t kGassanNone = 0;
inline constexpr std::uint8_t kGassanChild = 10;
inline bool IsParentKind(int gassan) {
    return gassan >= 0 && gassan <= 2;
}
inline bool IsMergedParent(int gassan) {
    return gassan == 1 || gassan == 2;
}

// The display names of special server areas, UTF-8 and as stored.
inline constexpr const char* kEmptyAreaUtf8 = "空き領域";
inline constexpr const char* kNewAreaUtf8 = "新しい領域";
const std::string& EmptyAreaName();  // Shift_JIS
const std::string& NewAreaName();    // Shift_JIS
// Empty, "空き領域" or "新しい領域": the row has no name of its own.
bool IsUnnamed(const std::string& enttext);

// The folder that holds a row's user database: PASNAME, or for a data set
// kept on a shared server the local working folder below systemFolder.
std::string DataFolderOf(const TDataListRec& rec);

// "start ～ end" of two day counts.
std::string PeriodTextOf(double kishu, double kimatu);

// "%.4d"
std::string SlotName(int rec);

}  // namespace rendo
