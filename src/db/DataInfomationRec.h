// What the data selection knows about one data set without opening it: its
// state and its summary, as kept in the information file beside the user
// database. Texts are Shift_JIS bytes, as in the books and the file.
#pragma once

#include <cstdint>
#include <string>

#include "controls/DataKind.h"

namespace rendo {

// Data states.
inline constexpr std::uint8_t kDataStatusUnreadable = 0;
inline constexpr std::uint8_t kDataStatusFree = 1;
inline constexpr std::uint8_t kDataStatusInUse = 2;
inline constexpr std::uint8_t kDataStatusLocked = 3;
inline constexpr std::uint8_t kDataStatusCopying = 7;
inline constexpr std::uint8_t kDataStatusDamaged = 10;

// Share states.
inline constexpr std::uint8_t kShareStatusHome = 1;
inline constexpr std::uint8_t kShareStatusTakenOut = 2;

// Field names, here and in every record of this program: a record that
// mirrors one table row or one INI section key for key keeps the upper-case
// column names (CompanyInfoRec, TDataListRec); any other field names the fact
// in English, one word for one fact: tradeName (SHOUGOU), fiscalYear (NENDO),
// yearStart (KISHU), yearEnd (KIMATU), dataKind (DATATYPE, DATAKBN). This
// record is filled from the information file, ACCDEF1 and the data list,
// whose names differ, so it names the facts; each field's key in the
// information file stands beside it.
//
// The default values are the cleared record.
struct TDataInfomationRec {
    std::uint8_t status = kDataStatusFree;        // STATUS
    std::int32_t operatorCode = 0;                // OPCODE
    std::string operatorName;                     // OPERATOR
    std::uint8_t shareStatus = kShareStatusHome;  // SHARE_STATUS
    std::int32_t shareOperatorCode = 0;           // SHARE_OPCODE
    std::string shareOperatorName;                // SHARE_OPERATOR
    std::int32_t updateLock = 0;                  // UPDATE_LOCK
    std::string dataListName;                     // DATALISTNAME
    std::string code;                             // CODE
    DataKind dataKind = DataKind::None;           // DATAKBN
    std::int32_t codeKind = 0;                    // CODEKBN
    std::string tradeName;                        // SHOUGOU
    std::string kana;                             // KANA
    std::int32_t fiscalYear = 0;                  // NENDO
    std::string yearStart;                        // KISHU, "yyyy/mm/dd"
    std::string yearEnd;                          // KIMATU, "yyyy/mm/dd"
    std::int32_t personInCharge = 0;              // TANTO
    std::int32_t branchUse = 0;                   // SITEN
    std::int32_t branchCount = 0;                 // SITENCNT
    std::int32_t departmentUse = 0;               // BUMON
    std::int32_t departmentCount = 0;             // BUMONCNT
    std::int32_t journalCount = 0;                // SIWAKE
    std::int32_t totalJournalCount = 0;           // TOTALSIWAKE
    std::int32_t versionMajor = 0;                // VERSION1 "%d.%d.%d"
    std::int32_t versionMinor1 = 0;
    std::int32_t versionMinor2 = 0;
    std::string versionName;       // VERSION2
    std::uint8_t mergedKind = 0;   // GASSANKBN
    std::uint8_t useMyNumber = 0;  // USEMYNUMBER

    friend bool operator==(const TDataInfomationRec&, const TDataInfomationRec&) = default;
};

}  // namespace rendo
