// The builder of the DATA section: it owns the balance arrays of one run,
// asks the balance engine for the balances of the chosen span, and writes one
// element per account and per sub-account in statement order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/SlotPeriod.h"
#include "controls/SummaryUnit.h"
#include "engine/Balance.h"
#include "export/StatementFacts.h"
#include "export/TaxMode.h"
#include "export/XmlSaveDoc.h"

namespace rendo {

class TUtiwakesyoDataMake {
public:
    std::string branchCode = " ";      // SCODE of the load: no branch
    std::string departmentCode = " ";  // BCODE of the load: no department
    SlotPeriod period;
    StatementFacts company;
    SummaryUnit unit = SummaryUnit::Company;
    TaxMode taxMode = TaxMode::Inclusive;
    int periodMode = 0;
    int layout = 0;
    int apportioning = 0;
    int businessFlags = 0;  // 16 for medical-corporation data
    int pastYearMode = 0;
    std::vector<TBALANCE> balances;
    std::vector<TQSORT> sorts;

    // Loads the fiscal year and computes the span. Throws on any failure,
    // also a load whose failure was already shown.
    void Compute();
    // Adds DATA under the root. Throws EDataExportError (codes 2 and 3) for
    // an empty account or sub-account name; what was added before stays.
    bool WriteDataSection(TXmlSaveDoc& doc) const;
};

// A closing as the link file writes it: whole yen, "-" when negative, empty
// for zero; contra kinds (2, 4) reversed.
std::string ZandakaText(Money closing, std::int32_t taishaku);

}  // namespace rendo
