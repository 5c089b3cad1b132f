// Named ":PARAM" placeholders, turned into the "?" markers the engine takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo {

struct FbParsedSql {
    std::string sql;                 // every placeholder replaced by "?"
    std::vector<std::string> names;  // by position, upper case; "" for a bare "?"
};

// Placeholders inside string literals, quoted identifiers and comments are
// left alone. Names are case-insensitive, as the engine's identifiers are.
FbParsedSql ParseNamedParams(std::string_view sql);

}  // namespace rendo
