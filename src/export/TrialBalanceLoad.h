// The trial-balance load on the company database: the total lines and the
// rows of the trial-balance procedure chosen by unit, read in the snapshot
// transaction and handed to BuildTrialBalance; and what ComputePeriod needs
// from the company (its facts, its settings and the total-line names).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "controls/SummaryUnit.h"
#include "engine/Balance.h"
#include "engine/PeriodBalances.h"
#include "export/StatementFacts.h"

namespace rendo {

// Loads the whole fiscal year into the arrays (sized BalanceCount) with the
// active code system. Normal layout only (other layouts throw
// std::invalid_argument). division is read by the medical code system, ZENTAX
// by no layout this load supports; genkaUse is the company's (StatementFacts).
// A database failure is shown with
// ShowCalcError ("試算表読込"), a column failure of a row as "試算表読込,"
// and the text; the arrays then hold what was read before it and the result
// is false. Any other error propagates.
bool LoadTrialBalance(std::span<TBALANCE> balances, std::span<TQSORT> sorts,
                      const std::string& SCODE, const std::string& BCODE, std::int32_t TAX,
                      SummaryUnit unit, std::int32_t layout, std::int32_t statementKind,
                      std::int32_t HAIBUN, std::int32_t division, std::int32_t ZENTAX,
                      bool genkaUse);

// The sign-dependent names of a total line from ACCTOTALNAME (the medical
// form filters by division); nullopt when there is no row, or after a failure
// that is shown here ("合計名称読込").
std::optional<TotalNameRow> LookupTotalName(const std::string& kgroup, std::int32_t division);

// The period context of the company (its facts and the operator's
// settings), with LookupTotalName for the names.
PeriodContext CompanyPeriodContext(const StatementFacts& company);

}  // namespace rendo
