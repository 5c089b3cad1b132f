// The program's exporter: the common header of TComDataExport and the
// account-balance statement (内訳書) as its DATA section.
#pragma once

#include <memory>

#include "export/ComDataExport.h"
#include "export/LinkRows.h"
#include "export/UtiwakesyoDataMake.h"

namespace rendo {

// The figures of one run, computed once for the period and tax mode they
// name: the preview, the self-check and the DATA section all read them.
struct LinkFigures {
    SlotPeriod period;
    TaxMode taxMode = TaxMode::Inclusive;
    TUtiwakesyoDataMake make;
    std::vector<LinkRow> rows;
};

class TUtiwakesyoDataExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;

    // Computes the balances of the chosen span unless they were computed
    // for it already. A failure of the computation is EDataExportError
    // code 1.
    const LinkFigures* PrepareFigures() override;
    void DropFigures() override { figures_.reset(); }

    // Writes DATA from the prepared figures (preparing them first when
    // needed); the name checks of the section raise codes 2 and 3.
    void WriteData(TXmlSaveDoc& doc) override;

private:
    std::unique_ptr<LinkFigures> figures_;
};

}  // namespace rendo
