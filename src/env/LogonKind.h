// How the operator came in. This program knows one kind: the operator's
// own logon through the logon box (or the batch program's logon). Nothing
// stores it; the shared-data road asks for it.
#pragma once

#include <cstdint>

namespace rendo {

enum class LogonKind : std::uint8_t {
    Operator = 0,
};

}  // namespace rendo
