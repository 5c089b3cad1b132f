// What an interrupted rebuild left behind, found when its data set is chosen
// again or rebuilt again: the operator is told and offered to clean up, or,
// when the books may have been left half replaced, to put them back from the
// copy taken before. A file is never taken for the books unless it passes
// the engine's validation and holds the journal lines the books held.
#pragma once

#include <string>

namespace rendo {

enum class LeftoverCheck {
    None,     // nothing left of an earlier rebuild
    Cleared,  // settled: the books are whole and the work files gone
    Kept,     // the books are whole; the operator kept the work files
    Refused,  // the data set is not to be used now (said)
};

// For the data set in folder; a shared area's (rebuilt on this computer)
// with sharedArea.
LeftoverCheck CheckRebuildLeftovers(const std::string& folder, bool sharedArea = false);

}  // namespace rendo
