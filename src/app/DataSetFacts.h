// The facts of the open data set that the wizard lists after a selection.
#pragma once

#include <string>
#include <vector>

namespace rendo {

struct CompanyInfoRec;

// "item=value" lines, UTF-8: データ区分, 会社名 or データ名, 会計年度, 会計期間.
std::vector<std::string> DataSetFacts(const CompanyInfoRec& ci);

}  // namespace rendo
