// The damage check the window (or the batch road) lends the data module:
// validates a data set's user database and, when it is damaged, marks its
// data list row and its data information so that nobody takes it further.
#pragma once

#include <string>

namespace rendo {

class TDM;

// 1 the user database in folder passed validation, 0 it did not. Sets
// dataDamaged; never throws.
int DamageCheck(const std::string& host, const std::string& folder, bool silent);

// Lends DamageCheck to the data module, and takes it back.
void InstallDamageCheck(TDM& dm);
void RemoveDamageCheck(TDM& dm);

}  // namespace rendo
