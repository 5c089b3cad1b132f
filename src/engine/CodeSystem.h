// The two code systems of the balance engine: the general one (corporations
// and individuals) and the medical one (medical corporations). The choice is
// made once per opened company data set and decides the array sizes.
#pragma once

#include <cstdint>

namespace rendo {

// Called whenever a company data set is opened, before the next load.
void SelectCodeSystem(bool isMedical);
bool IsMedicalCodeSystem();

// Records in the balance and sort arrays: 500 general, 700 medical.
std::int32_t BalanceCount();
// The first account record: 51 general, 61 medical. Total lines are the
// records from 1 up to the one before it.
std::int32_t FirstAccountIndex();

// Medical business division (事業区分) to its range scheme: 1 for 0, 1, 8, 16
// and 255, 2 for 2 and 4. Any other value is reported and counts as scheme 1.
int RangeScheme(std::int32_t division);

// Divisions 0 and 255 stand for all divisions.
constexpr bool IsAllDivisions(std::int32_t division) {
    return division == 0 || division == 255;
}

}  // namespace rendo
