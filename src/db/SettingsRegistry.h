// The typed key/value registries of the books: ACCREG (user database, per
// data set), SYSREG (system database, per operator code) and MSD_HOUKOKU
// (user database, texts only). A key read for the first time is created
// with its default; values are read afresh at every call.
//
// Group, key and type names are the program's own (UTF-8) and are written
// to the books in Shift_JIS; stored texts and defaults are Shift_JIS bytes
// in their stored text form (see SettingsRegistryValues.h).
//
// Every call joins the connection's transaction when it is active and
// otherwise runs in one of its own.
#pragma once

#include <string>

#include "db/SettingsRegistryValues.h"

namespace rendo {

// ACCREG on the user database. The stored text is converted by the type
// asked for, not the stored one. Errors propagate (EFbError).
TRegValue GetAccReg(const std::string& group, const std::string& key, const std::string& type,
                    const std::string& defaultText);
// Updates the text of an existing key, or inserts the key with type.
void PutAccReg(const std::string& group, const std::string& key, const std::string& type,
               const TRegValue& value);
void DeleteAccReg(const std::string& group, const std::string& key);

// SYSREG on the system database, for an operator code or the logged-on
// operator. Errors are reported here; false then, and value is left as it was.
bool funcGetSysReg(const std::string& key, const std::string& type, TRegValue& value,
                   int operatorCode, const std::string& defaultText);
bool funcGetSysReg(const std::string& key, const std::string& type, TRegValue& value,
                   const std::string& defaultText);
// Updates an existing key only: keys come into being when first read.
bool funcPutSysReg(const std::string& key, const std::string& type, int operatorCode,
                   const TRegValue& value);
bool funcPutSysReg(const std::string& key, const std::string& type, const TRegValue& value);

// MSD_HOUKOKU on the user database: the stored text, or the default (" "
// for an empty one) when the stored text is empty. Errors propagate.
std::string GetHoukoku(const std::string& group, const std::string& key, const std::string& type,
                       const std::string& defaultText);

}  // namespace rendo
