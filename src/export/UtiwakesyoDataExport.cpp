#include "export/UtiwakesyoDataExport.h"

#include "export/DataExportError.h"
#include "export/UtiwakesyoDataMake.h"

namespace rendo {

void TUtiwakesyoDataExport::WriteData(TXmlSaveDoc& doc) {
    TUtiwakesyoDataMake make;
    make.period = period;
    make.company = statement;
    make.taxMode = taxMode;
    make.businessFlags = dataKind == DataKind::MedicalCorporation ? 16 : 0;
    try {
        make.Compute();
    } catch (...) {
        throw EDataExportError("科目の集計処理に失敗しました。", "", 1);
    }
    make.WriteDataSection(doc);
}

}  // namespace rendo
