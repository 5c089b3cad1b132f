// The balance engine as its callers use it: choose the code system, size the
// arrays with BalanceCount, load the trial balance (the data layer fetches
// the rows and calls BuildTrialBalance), then ComputePeriod for a span and
// walk the sort array.
#pragma once

#include "engine/Balance.h"
#include "engine/CodeSystem.h"
#include "engine/Money.h"
#include "engine/PeriodBalances.h"
#include "engine/TotalLines.h"
#include "engine/TrialBalanceRows.h"
