// The information file beside a user database: "qxacc.ini" next to
// "qxacc.fdb". Written by the accounting product as well as by us, so it is
// read leniently (missing keys take their defaults) and written in the
// product's own layout: Shift_JIS, CR LF, keys in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "db/DataInfomationRec.h"

namespace rendo {

inline constexpr const char* kDataStsSection = "DATASTS";
inline constexpr const char* kDataInfoSection = "DATAINFO";

// folder + DataFile, and the same with its extension replaced by ".ini".
std::string DataFilePath(const std::string& folder);
std::string DataInfoFilePath(const std::string& folder);

// Fills rec from the file (the caller clears it first). Missing file,
// section or key: defaults. False when the file cannot be read, holds
// neither section, or holds a number out of its field's range.
bool LoadDataInfoFile(const std::string& path, TDataInfomationRec& rec);

// Why a write of the file failed: the system's error and its own text.
struct FileWriteError {
    std::error_code code;
    std::string text;
};

// Rewrites one section (kDataStsSection or kDataInfoSection) or, with an
// empty section, both; other sections are kept. False when the file could
// not be read or written; the old file is then left whole.
bool SaveDataInfoFile(const std::string& path, const std::string& section,
                      const TDataInfomationRec& rec, FileWriteError* error = nullptr);

// Writes one state key with its operator keys: a free state (value 1)
// removes the operator keys, any other state names the operator.
struct StateKeys {
    const char* state;
    const char* opCode;
    const char* opName;
};
inline constexpr StateKeys kDataStateKeys{"STATUS", "OPCODE", "OPERATOR"};
inline constexpr StateKeys kShareStateKeys{"SHARE_STATUS", "SHARE_OPCODE", "SHARE_OPERATOR"};
bool SaveStateKeys(const std::string& path, const StateKeys& keys, int state,
                   std::int32_t operatorCode, const std::string& operatorName,
                   FileWriteError* error = nullptr);

}  // namespace rendo
