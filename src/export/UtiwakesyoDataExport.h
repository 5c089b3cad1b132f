// The program's exporter: the common header of TComDataExport and the
// account-balance statement (内訳書) as its DATA section.
#pragma once

#include "export/ComDataExport.h"

namespace rendo {

class TUtiwakesyoDataExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;

    // Computes the balances of the chosen span and writes DATA. Any failure
    // of the computation becomes EDataExportError code 1; the name checks
    // of the section raise codes 2 and 3.
    void WriteData(TXmlSaveDoc& doc) override;
};

}  // namespace rendo
