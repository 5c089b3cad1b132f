// What the statement's computation takes from the company information of the
// data set. The road takes it with the selection and hands it in, so that
// nothing during the export reads the open data set's record.
#pragma once

#include <cstdint>
#include <string>

#include "controls/DataKind.h"

namespace rendo {

struct CompanyInfoRec;

struct StatementFacts {
    DataKind dataKind =
        DataKind::Corporation;         // a corporation: retained earnings take the balancing figure
    std::int32_t inputStartMonth = 1;  // KAISINO: the accounting month bookkeeping started in
    std::int32_t yearEndSlot = 15;     // slot number of the fiscal year's last month
    std::string retainedEarningsCode;  // KCODE of 繰越利益剰余金 (medical: 前期繰越利益)
    bool genkaUse = false;             // GENKA_USE: individual cost accounting
};

StatementFacts StatementFactsOf(const CompanyInfoRec& company);

}  // namespace rendo
