// The era table from the system database.
#pragma once

namespace rendo {

// Fills the era table from GENGO, newest era first. Never fails: when GENGO
// is empty, missing or unreadable the built-in eras apply.
void LoadGengo();

}  // namespace rendo
