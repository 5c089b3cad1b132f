/*
 * Collects the distinct non-null PASNAME values of five list tables inside one transaction. Each
 * value is converted to the file system's name, and blank results are dropped. The same folder can
 * appear once for each table that names it.
 */
#include "datalist/DataListFolders.h"

#include "datalist/DataSentakuListInternal.h"
#include "platform/StoredPath.h"

namespace rendo {

using namespace datalist;

std::vector<std::string> AllDataListFolders() {
    static const char* const kTables[] = {"DATALIST", "CHILD_DATALIST", "DATALIST_EX",
                                          "SERVERDATALIST", "CHILD_SERVERDATALIST"};
    std::vector<std::string> folders;
    TDM& dm = DM();
    // When the system database is closed, the result is an empty list.
    if (!dm.IBDatabaseDEF.isOpen()) return folders;
    TxScope tx(dm.IBTransactionDEF);
    for (const char* table : kTables) {
        // Each table has its own try block, so a table the database lacks is skipped and the
        // others are still read.
        try {
            FbStatement st = Statement(std::string("SELECT DISTINCT PASNAME FROM ") + table +
                                       " WHERE PASNAME IS NOT NULL");
            st.Execute();
            while (st.Fetch()) {
                std::string path = NativeFileName(st.getText(0));
                if (!IsBlankText(path)) folders.push_back(std::move(path));
            }
        } catch (const EFbError&) {
        }
    }
    return folders;
}

}  // namespace rendo
