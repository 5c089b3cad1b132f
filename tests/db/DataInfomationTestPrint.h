// Readable failures for data-information records.
#pragma once

#include <ostream>

#include "db/DataInfomationRec.h"
#include "text/Sjis.h"

namespace rendo {

inline void PrintTo(const TDataInfomationRec& r, std::ostream* os) {
    *os << "{status " << int(r.status) << ", op " << r.operatorCode << " "
        << SjisToUtf8(r.operatorName) << ", share " << int(r.shareStatus) << ", shareOp "
        << r.shareOperatorCode << " " << SjisToUtf8(r.shareOperatorName) << ", lock "
        << r.updateLock << ", list " << SjisToUtf8(r.dataListName) << ", code " << r.code
        << ", kinds " << DataKindNumber(r.dataKind) << "/" << r.codeKbn << ", "
        << SjisToUtf8(r.shougou) << " " << SjisToUtf8(r.kana) << ", nendo " << r.nendo << " "
        << r.kishu << "-" << r.kimatu << ", tanto " << r.tanto << ", siten " << r.siten << "/"
        << r.sitenCount << ", bumon " << r.bumon << "/" << r.bumonCount << ", siwake " << r.siwake
        << "/" << r.totalSiwake << ", ver " << r.versionMajor << "." << r.versionMinor1 << "."
        << r.versionMinor2 << " " << SjisToUtf8(r.versionName) << ", gassan " << int(r.gassanKbn)
        << ", mynumber " << int(r.useMyNumber) << "}";
}

}  // namespace rendo
