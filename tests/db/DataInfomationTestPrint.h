// Readable failures for data-information records.
#pragma once

#include <ostream>

#include "db/DataInfomationRec.h"
#include "text/Sjis.h"

namespace rendo {

// gtest picks up PrintTo by argument-dependent lookup to print records in failure messages; the
// int() casts print the status fields as numbers whatever their stored type, and the Shift-JIS
// text fields are converted to UTF-8 so they read in the log.
inline void PrintTo(const TDataInfomationRec& r, std::ostream* os) {
    *os << "{status " << int(r.status) << ", op " << r.operatorCode << " "
        << SjisToUtf8(r.operatorName) << ", share " << int(r.shareStatus) << ", shareOp "
        << r.shareOperatorCode << " " << SjisToUtf8(r.shareOperatorName) << ", lock "
        << r.updateLock << ", list " << SjisToUtf8(r.dataListName) << ", code " << r.code
        << ", kinds " << DataKindNumber(r.dataKind) << "/" << r.codeKind << ", "
        << SjisToUtf8(r.tradeName) << " " << SjisToUtf8(r.kana) << ", year " << r.fiscalYear << " "
        << r.yearStart << "-" << r.yearEnd << ", in charge " << r.personInCharge << ", branches "
        << r.branchUse << "/" << r.branchCount << ", departments " << r.departmentUse << "/"
        << r.departmentCount << ", journal " << r.journalCount << "/" << r.totalJournalCount
        << ", ver " << r.versionMajor << "." << r.versionMinor1 << "." << r.versionMinor2 << " "
        << SjisToUtf8(r.versionName) << ", merged " << int(r.mergedKind) << ", mynumber "
        << int(r.useMyNumber) << "}";
}

}  // namespace rendo
