/*
 * Builds the "item=value" lines that describe the open data set from its company record. The data
 * kind line, plus the code kind when one is set, comes first, then the name, fiscal year and
 * period.
 */
#include "app/DataSetFacts.h"

#include "controls/DateTexts.h"
#include "db/CompanyInfo.h"
#include "text/Sjis.h"

namespace rendo {

std::vector<std::string> DataSetFacts(const CompanyInfoRec& ci) {
    std::vector<std::string> lines;
    if (ci.codeKindName.empty())
        lines.push_back("データ区分=" + ci.dataKindName);
    else
        lines.push_back("データ区分=" + ci.dataKindName + "／" + ci.codeKindName);
    // Only corporation and individual data add a name line, converted from Shift_JIS; other kinds
    // get none.
    if (ci.DATATYPE == DataKind::Corporation) lines.push_back("会社名=" + SjisToUtf8(ci.SHOUGOU));
    if (ci.DATATYPE == DataKind::Individual) lines.push_back("データ名=" + SjisToUtf8(ci.SHOUGOU));
    lines.push_back("会計年度=" + std::to_string(ci.NENDO) + "期");
    lines.push_back("会計期間=" + FormatPeriod(ci.KISHU, ci.KIMATU));
    return lines;
}

}  // namespace rendo
