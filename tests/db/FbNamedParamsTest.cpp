/*
 * Checks ParseNamedParams, which replaces each :NAME placeholder with ? and returns the names in
 * order, upper-cased, one per use. Colons inside single-quoted literals, double-quoted
 * identifiers, line comments and block comments stay as they are; an existing ? yields an empty
 * name, and a colon followed by a space or a digit is left alone.
 */
#include "db/FbNamedParams.h"

#include <gtest/gtest.h>

namespace rendo {
namespace {

struct ParseCase {
    const char* sql;
    const char* expectedSql;
    std::vector<std::string> names;
};

TEST(ParseNamedParamsTest, ReplacesPlaceholdersOutsideQuotesAndComments) {
    // An unclosed literal or comment runs to the end of the text, so nothing after its start is
    // replaced.
    const ParseCase cases[] = {
        {"SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)",
         "SELECT WBOOL FROM FILEOPERATION(?,?,?)",
         {"MODE", "FILEPATH1", "FILEPATH2"}},
        {"WHERE RDB$RELATION_NAME=:Table_NAME", "WHERE RDB$RELATION_NAME=?", {"TABLE_NAME"}},
        {"A=:X OR B=:x", "A=? OR B=?", {"X", "X"}},
        {"A=':X' AND B=:Y", "A=':X' AND B=?", {"Y"}},
        {"A='it''s :X' AND B=:Y", "A='it''s :X' AND B=?", {"Y"}},
        {"SELECT \":X\" FROM T WHERE C=:C", "SELECT \":X\" FROM T WHERE C=?", {"C"}},
        {"A=:X -- :Y\nAND B=:Z", "A=? -- :Y\nAND B=?", {"X", "Z"}},
        {"A=:X /* :Y */ AND B=:Z", "A=? /* :Y */ AND B=?", {"X", "Z"}},
        {"A=:X /* :Y", "A=? /* :Y", {"X"}},
        {"A=':X", "A=':X", {}},
        {"A=? AND B=:B", "A=? AND B=?", {"", "B"}},
        {"A=:B1$X_2+1", "A=?+1", {"B1$X_2"}},
        {"A=: X AND B=:1", "A=: X AND B=:1", {}},
        {"A=:X)", "A=?)", {"X"}},
        // A Shift_JIS literal whose second byte is a backslash ends at its quote.
        {"A='\x83\x5c' AND B=:B", "A='\x83\x5c' AND B=?", {"B"}},
    };
    for (const auto& c : cases) {
        FbParsedSql parsed = ParseNamedParams(c.sql);
        EXPECT_EQ(parsed.sql, c.expectedSql) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

}  // namespace
}  // namespace rendo
