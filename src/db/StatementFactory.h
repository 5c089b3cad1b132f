// Statements on the data module's connections, for code that does not hold
// the attachments itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/FbStatement.h"

namespace rendo {

// The name callers give the system database; any other name (by convention
// "ACCDAT") means the user database of the selected data set.
inline constexpr const char* kAccDef = "ACCDEF";
inline constexpr const char* kAccDat = "ACCDAT";

// A statement of sql on the system database under IBTransactionDEF, or on
// the user database under IBTransactionDAT (IBTransactionDATSS when snapshot
// is set; the system database has no snapshot transaction). The caller owns
// it; it must not outlive DM(). Null when it cannot be created.
std::unique_ptr<FbStatement> NewStatement(const std::string& database, bool snapshot = false,
                                          std::string_view sql = {});
// The same: the library had two statement classes, here there is one.
std::unique_ptr<FbStatement> NewQuery(const std::string& database, bool snapshot = false,
                                      std::string_view sql = {});

}  // namespace rendo
