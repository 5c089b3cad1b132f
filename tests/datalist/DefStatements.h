// Statements (UTF-8) on the open system database for the fixtures of the
// data list tests, each in a transaction of its own, and the close that
// ends a test on it.
#pragma once

#include <string>
#include <vector>

namespace rendo::test {

// A selectable procedure's rows are fetched: it does its work as they are.
void ExecDef(const std::vector<std::string>& sqlUtf8);
// The first column of the first row: -1, or "(none)", when there is no row.
int QueryDefInt(const std::string& sqlUtf8);
std::string QueryDefText(const std::string& sqlUtf8);

// Rolls back what is still open and closes the database, by force when the
// connection has gone.
void CloseDef();

}  // namespace rendo::test
