/*
 * Creates FbStatement objects on the data module's system or user connection and maps any
 * std::exception during creation to a null result.
 */
#include "db/StatementFactory.h"

#include <exception>

#include "db/DataModule.h"

namespace rendo {

std::unique_ptr<FbStatement> NewStatement(const std::string& database, bool snapshot,
                                          std::string_view sql) {
    try {
        TDM& dm = DM();
        // The name must equal "ACCDEF" exactly. Any other string, including an empty one, selects
        // the user database.
        if (database == kAccDef)
            return std::make_unique<FbStatement>(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
        FbTransaction& tx = snapshot ? dm.IBTransactionDATSS : dm.IBTransactionDAT;
        return std::make_unique<FbStatement>(dm.IBDatabaseDAT, tx, sql);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<FbStatement> NewQuery(const std::string& database, bool snapshot,
                                      std::string_view sql) {
    return NewStatement(database, snapshot, sql);
}

}  // namespace rendo
