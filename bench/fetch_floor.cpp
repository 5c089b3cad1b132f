// The engine's floor with the rows handed over: one statement on one
// embedded attachment, every row fetched through the wrapper and nothing done
// with it. Measured from outside (perf stat) against the batch road, as
// bench/batch_vs_isql.sh does; with SELECT * the difference from the road is
// what the road does besides fetching the trial balance.
// Usage: bench_fetch_floor DATABASE SQL
#include <cstdio>
#include <exception>

#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATABASE SQL\n", argv[0]);
        return 2;
    }
    try {
        rendo::FbAttachment db;
        db.Open(argv[1], rendo::FbLogin{"SYSDBA", ""});
        rendo::FbTransaction tx(db, rendo::FbTransactionKind::ReadCommitted);
        tx.Start();
        long rows = 0;
        {
            rendo::FbStatement st(db, tx, argv[2]);
            st.Execute();
            while (st.Fetch()) ++rows;
        }
        tx.Commit();
        db.Close();
        std::printf("%ld\n", rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
