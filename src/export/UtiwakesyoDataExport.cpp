/*
 * Computes the figures of one run once for a period and tax mode and caches them, so later calls
 * with the same key reuse the same builder. WriteData prepares them on demand and writes DATA from
 * the cached builder.
 */
#include "export/UtiwakesyoDataExport.h"

#include "export/DataExportError.h"

namespace rendo {

const LinkFigures* TUtiwakesyoDataExport::PrepareFigures() {
    if (figures_ && figures_->period == period && figures_->taxMode == taxMode)
        return figures_.get();
    // Dropped before computing, so a failed computation leaves no figures from the old key behind.
    figures_.reset();
    auto figures = std::make_unique<LinkFigures>();
    figures->period = period;
    figures->taxMode = taxMode;
    TUtiwakesyoDataMake& make = figures->make;
    make.period = period;
    make.company = statement;
    make.taxMode = taxMode;
    make.businessFlags = dataKind == DataKind::MedicalCorporation ? 16 : 0;
    try {
        make.Compute();
    } catch (...) {
        throw EDataExportError("科目の集計処理に失敗しました。", "", 1);
    }
    figures->rows = MakeLinkRows(make.balances, make.sorts);
    figures_ = std::move(figures);
    return figures_.get();
}

void TUtiwakesyoDataExport::WriteData(TXmlSaveDoc& doc) {
    PrepareFigures()->make.WriteDataSection(doc);
}

}  // namespace rendo
