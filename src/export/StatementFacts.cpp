/*
 * Copies the company record's fields that the statement computation needs, turning the
 * months-to-year-end index into a slot number.
 */
#include "export/StatementFacts.h"

#include "calendar/PeriodSlots.h"
#include "db/CompanyInfo.h"

namespace rendo {

StatementFacts StatementFactsOf(const CompanyInfoRec& c) {
    StatementFacts facts;
    facts.dataKind = c.DATATYPE;
    facts.inputStartMonth = c.KAISINO;
    facts.yearEndSlot = MonthIndexToSlot(c.monthsToYearEnd);
    facts.retainedEarningsCode = c.retainedEarnings.KCODE;
    facts.genkaUse = c.GENKA_USE != 0;
    return facts;
}

}  // namespace rendo
