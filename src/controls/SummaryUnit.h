// What the figures of a trial-balance load cover; it chooses the procedure
// of the books the load reads. The link run always loads the whole
// company. The general and the medical code system read some units
// differently, as noted.
#pragma once

#include <cstdint>

namespace rendo {

enum class SummaryUnit : std::int32_t {
    Company = 0,          // the whole company, or one department's total
    BranchGroup = 1,      // general: a branch group; medical: one business division
    Branch = 2,           // general: a branch; medical: a facility
    Department = 3,       // a department of a branch or facility
    DepartmentGroup = 4,  // every department of a group, added up
    FacilityGroup = 5,    // medical only: a group of facilities
    // The settlement layout's statements (not loaded here): their total
    // lines take the settlement texts; the second also reads the previous year.
    Settlement = 10,
    SettlementWithPreviousYear = 30,
};

}  // namespace rendo
