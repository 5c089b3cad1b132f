// What a failed attachment or service call says about the database file:
// only a damaged file may be marked damaged. A file the engine may not read,
// a missing one, the engine's own files or a lost server say nothing about
// the books themselves.
#pragma once

#include "db/FbError.h"

namespace rendo {

enum class FbFailure {
    Damage,       // a corrupt or unreadable page, a failed consistency check, a failed validation
    Access,       // no right to the file (the engine's user) or to the database (login, privilege)
    Missing,      // no such file or folder
    Environment,  // the engine's lock folder or temporary files, a read-only or full disk
    Unreachable,  // no server, or the connection to it was lost
    Other,        // anything else: no sign of damage either
};

// Decided from the engine codes of the whole status vector and the
// operating system's error.
FbFailure ClassifyFbError(const EFbError& error);

inline bool ShowsDamage(const EFbError& error) {
    return ClassifyFbError(error) == FbFailure::Damage;
}

}  // namespace rendo
