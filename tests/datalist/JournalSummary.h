// What a rebuild of a data set must keep: every journal line and its amounts,
// read as one summary row.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"

namespace rendo::test {

struct Journal {
    std::int64_t lines = 0, deleted = 0, amount = 0, tax = 0, lastRec = 0;
    bool operator==(const Journal&) const = default;
};

inline void PrintTo(const Journal& j, std::ostream* os) {
    *os << j.lines << " lines (" << j.deleted << " deleted), amount " << j.amount << ", tax "
        << j.tax << ", last " << j.lastRec;
}

// The journal of the user database open on db.
inline Journal JournalOn(FbAttachment& db) {
    FbTransaction tx(db, FbTransactionKind::ReadCommitted);
    tx.Start();
    Journal j;
    {
        FbStatement st(db, tx,
                       "SELECT COUNT(*) AS N, SUM(IIF(DELFLG<>0,1,0)) AS D,"
                       // Summed as they are: scaled up first, a million
                       // lines' amounts leave 64 bits.
                       " SUM(KINGAKU) AS K, SUM(ZEIGAKU) AS Z, MAX(REC) AS R FROM SIWAKE");
        st.Execute();
        EXPECT_TRUE(st.Fetch());
        j = {st.getInt64("N"), st.getInt64("D"), st.getMoney("K"), st.getMoney("Z"),
             st.getInt64("R")};
        st.Close();
    }
    tx.Commit();
    return j;
}

}  // namespace rendo::test
