// SYSTEMINI: numbered system-wide records in the system database.
#pragma once

#include <cstdint>
#include <string>

namespace rendo {

struct TSystemIniRec {
    std::int32_t Rec = 0;
    std::int32_t Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
    std::string SStr;  // Shift_JIS bytes
};

// Record numbers in use.
inline constexpr std::int32_t kSysIniOffice = 10;           // NAME=, JYUSHO=, TEL= lines
inline constexpr std::int32_t kSysIniDataRestriction = 20;  // Reserve1 = 1 lifts it

// Clears the record's values and fills them from the row of record.Rec when
// there is exactly one. Inside a caller's transaction errors propagate;
// otherwise they are reported and give false. SetSysIni updates or inserts.
bool GetSysIni(TSystemIniRec& record);
bool SetSysIni(const TSystemIniRec& record);

// The value of a "KEY=value" line of a text; empty when there is none.
std::string SysIniLine(const std::string& text, const std::string& key);

}  // namespace rendo
