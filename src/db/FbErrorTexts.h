// Japanese descriptions of Firebird error codes, written to the error log
// beside the code and shown in the detail of a database error.
#pragma once

#include <string>

namespace rendo {

// The description of a Firebird engine error code, in full-width parentheses
// (UTF-8). A few codes are described only together with one SQL code. A code
// without a description, or with another SQL code than its own, gives " ".
std::string DescribeFbError(int engineCode, int sqlCode);

// The description for an operator: DescribeFbError, or for a code it does
// not describe a text that says where the engine's own text is kept.
std::string FbErrorTextShown(int engineCode, int sqlCode);

}  // namespace rendo
