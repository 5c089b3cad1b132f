// A file that takes another's place keeps the place's owner, group and
// permissions, so that whoever could open the old file can open the new.
#pragma once

#include <string>

namespace rendo {

// Gives target the owner and group (only when running as root) and the
// permission bits of model. False when model cannot be read or target not
// changed.
bool TakeOwnerAndMode(const std::string& model, const std::string& target);

}  // namespace rendo
