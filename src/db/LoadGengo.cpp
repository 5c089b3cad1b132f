#include "db/LoadGengo.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "calendar/EraTable.h"
#include "db/DataModule.h"
#include "db/StatementFactory.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

std::unique_ptr<FbStatement> Query(std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewStatement(kAccDef, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

// The rows of GENGO, newest first. Throws on any failure.
TGengoArray ReadRows() {
    TGengoArray rows;
    auto count = Query("SELECT COUNT(*) AS RECCNT FROM GENGO");
    count->Execute();
    if (count->Fetch()) rows.reserve(static_cast<std::size_t>(count->getInt64("RECCNT")));
    count->Close();

    auto st = Query("SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC");
    st->Execute();
    while (st->Fetch()) {
        TGengoRec rec;
        rec.name = SjisToUtf8(st->getText("GNAME"));
        rec.sign = SjisToUtf8(st->getText("GSIGN"));
        rec.startDate = st->getDate("STARTDATE");
        rec.firstYear = st->getInt32("YEAROFFSET");
        rows.push_back(std::move(rec));
    }
    return rows;
}

}  // namespace

void LoadGengo() {
    SetGengoTable({});
    TGengoArray rows;
    try {
        TxScope tx(DM().IBTransactionDEF);
        try {
            rows = ReadRows();
        } catch (const std::exception&) {
            // A half-read table would give wrong eras for older dates.
            rows.clear();
        }
        // Only a read happened: what this call started is committed even
        // after a failure.
        tx.Commit();
    } catch (const std::exception&) {
    }
    if (rows.empty())
        BuildDefaultEraTable();
    else
        SetGengoTable(std::move(rows));
}

}  // namespace rendo
