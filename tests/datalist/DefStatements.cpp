/*
 * Runs UTF-8 SQL on the data module's system database attachment, IBDatabaseDEF, converting each
 * statement to Shift_JIS first. Each statement gets its own read-committed transaction, started
 * before and committed after it. The query helpers read only column 0 of the first row and convert
 * text back to UTF-8. CloseDef ends a test by rolling back the module's own DEF transaction and
 * closing the attachment.
 */
#include "DefStatements.h"

#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "text/Sjis.h"

namespace rendo::test {

void ExecDef(const std::vector<std::string>& sqlUtf8) {
    TDM& dm = DM();
    for (const std::string& sql : sqlUtf8) {
        // A fresh transaction per statement means each statement is committed before the next one
        // runs.
        FbTransaction tr(dm.IBDatabaseDEF, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(dm.IBDatabaseDEF, tr, Utf8ToSjis(sql));
        st.Execute();
        // Rows are drained only when the statement has result columns; a plain statement is not
        // fetched.
        if (st.columnCount() > 0)
            while (st.Fetch()) {
            }
        st.Close();
        tr.Commit();
    }
}

int QueryDefInt(const std::string& sqlUtf8) {
    TDM& dm = DM();
    FbTransaction tr(dm.IBDatabaseDEF, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(dm.IBDatabaseDEF, tr, Utf8ToSjis(sqlUtf8));
    st.Execute();
    const int value = st.Fetch() ? st.getInt32(0) : -1;
    st.Close();
    tr.Commit();
    return value;
}

std::string QueryDefText(const std::string& sqlUtf8) {
    TDM& dm = DM();
    FbTransaction tr(dm.IBDatabaseDEF, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(dm.IBDatabaseDEF, tr, Utf8ToSjis(sqlUtf8));
    st.Execute();
    // The text comes back in Shift_JIS and is converted, so callers compare against UTF-8
    // literals.
    std::string value = st.Fetch() ? SjisToUtf8(st.getText(0)) : "(none)";
    st.Close();
    tr.Commit();
    return value;
}

void CloseDef() {
    TDM& dm = DM();
    // The module's own DEF transaction is rolled back only if it is still active, before the close
    // is tried.
    if (dm.IBTransactionDEF.active()) dm.IBTransactionDEF.Rollback();
    try {
        dm.IBDatabaseDEF.Close();
    } catch (const EFbError&) {
        dm.IBDatabaseDEF.ForceClose();
    }
}

}  // namespace rendo::test
