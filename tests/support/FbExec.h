// Statements a test runs on an attachment of its own to set its books up.
// Header only: the support library itself does without the database code.
#pragma once

#include <string>
#include <vector>

#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "text/Sjis.h"

namespace rendo::test {

// Each statement in a read-committed transaction of its own.
inline void Exec(FbAttachment& db, const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, sql);
        st.Execute();
        tr.Commit();
    }
}

// The same for statements written in UTF-8, run in Shift_JIS.
inline void ExecUtf8(FbAttachment& db, const std::vector<std::string>& sqlUtf8) {
    std::vector<std::string> sjis;
    for (const std::string& sql : sqlUtf8) sjis.push_back(Utf8ToSjis(sql));
    Exec(db, sjis);
}

}  // namespace rendo::test
