// The data sets a link file is made from: 法人 or 医療法人 books of data
// version 8. The wizard's data selection offers only these (its parameter
// text asks for them) and a folder the batch program names is held to the
// same rule.
#pragma once

#include <string>

#include "controls/DataKind.h"

namespace rendo {

inline constexpr int kLinkableVersionMajor = 8;

constexpr bool IsLinkableKind(DataKind kind) {
    return IsCorporation(kind);
}

constexpr bool IsLinkable(DataKind kind, int versionMajor) {
    return IsLinkableKind(kind) && versionMajor == kLinkableVersionMajor;
}

// The parameter text the data selection opens with, asking for exactly the
// data sets above.
std::string LinkableSelectionParams();

}  // namespace rendo
