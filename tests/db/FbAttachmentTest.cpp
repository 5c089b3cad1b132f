/*
 * Tests FbAttachment and FbTransaction against a live engine on each path registered by
 * RENDO_INSTANTIATE_FB_PATHS. It covers the settings a new database gets, opening, closing and
 * dropping, and how transactions end and conflict. FbTwoAttachmentsTest creates a one-row table
 * through a_ and opens the same file as b_, so one attachment can see or block the other. The
 * helpers Count, CountRows and Insert wrap FbStatement so each test reads as a short sequence of
 * database steps. The last test needs a server and checks that a wrong password is refused.
 */
#include "db/FbAttachment.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "db/FbError.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"

namespace rendo::test {
namespace {

using FbAttachmentTest = FbDatabaseTest;

// The caller owns the transaction, so the count reflects that transaction's view. The value
// returned is the first column of the first row.
std::int64_t Count(FbAttachment& db, FbTransaction& tr, const char* sql) {
    FbStatement st(db, tr, sql);
    st.Execute();
    EXPECT_TRUE(st.Fetch());
    return st.getInt64(0);
}

// Uses its own read-committed transaction, so it sees every row committed by any attachment. The
// transaction is left active for its destructor, which rolls it back.
std::int64_t CountRows(FbAttachment& db) {
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    return Count(db, tr, "SELECT COUNT(*) FROM SHOUGOU");
}

// REC is the table's primary key, so inserting a number already present fails.
void Insert(FbAttachment& db, FbTransaction& tr, int rec) {
    FbStatement st(db, tr, "INSERT INTO SHOUGOU (REC, V) VALUES (:REC, 0)");
    st.SetInt32("REC", rec);
    st.Execute();
}

class FbTwoAttachmentsTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Returns early when the path is skipped or the base set-up already failed, since creating
        // the database would fail too.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDatabase(a_);
        Exec(a_, {"CREATE TABLE SHOUGOU (REC INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
                  "INSERT INTO SHOUGOU (REC, V) VALUES (1, 0)"});
        // b_ opens the file after the table and row 1 exist, so both attachments start from one
        // row.
        b_.Open(Connection(), FbTestLogin());
    }

    FbAttachment a_;
    FbAttachment b_;
};

TEST_P(FbAttachmentTest, CreatesASjisDatabaseWithDialect3) {
    FbAttachment db;
    db.Create(Connection(), FbTestLogin(), 4096);
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.database(), Connection());
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db, tr,
                   "SELECT MON$PAGE_SIZE, MON$SQL_DIALECT,"
                   " (SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) AS CS,"
                   " (SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A"
                   "  JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID"
                   "  WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION) AS CLIENT_CS"
                   " FROM MON$DATABASE");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("MON$PAGE_SIZE"), 4096);
    EXPECT_EQ(st.getInt32("MON$SQL_DIALECT"), 3);
    EXPECT_EQ(st.getText("CS"), "SJIS_0208");
    EXPECT_EQ(st.getText("CLIENT_CS"), "SJIS_0208");
    tr.Commit();
    db.Close();
    EXPECT_FALSE(db.isOpen());
    db.Close();  // closing twice is harmless
}

// The size rides on the block's configuration item, of which the engine reads
// only the last: the other settings there must not push it out.
TEST_P(FbAttachmentTest, TheEmbeddedEngineTakesItsPageCacheFromTheAttachment) {
    if (GetParam() != FbPath::Embedded) GTEST_SKIP() << "a server keeps its own page cache";
    FbAttachment db;
    db.Create(Connection(), FbTestLogin());
    db.Close();
    db.Open(Connection(), FbTestLogin());
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    // kFbCachePages is what the attachment asked for; matching it shows the engine took the value
    // from the attachment.
    EXPECT_EQ(Count(db, tr, "SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"), kFbCachePages);
}

TEST_P(FbAttachmentTest, AMissingFileIsAnIoError) {
    FbAttachment db;
    auto missing = dir_ / "qxacc.fdb";
    try {
        db.Open(Connection(missing), FbTestLogin());
        FAIL() << "opened a missing file";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), FbCode::IoError);
        EXPECT_EQ(e.sqlCode(), -902);
        // The engine's message carries the full path that could not be opened.
        EXPECT_NE(e.message().find(missing.string()), std::string::npos) << e.message();
    }
    EXPECT_FALSE(db.isOpen());
}

TEST_P(FbAttachmentTest, CloseRollsBackOpenTransactions) {
    FbAttachment db;
    CreateDatabase(db);
    Exec(db, {"CREATE TABLE SHOUGOU (REC INTEGER NOT NULL PRIMARY KEY, V INTEGER)"});
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    Insert(db, tr, 1);
    // Closing with a transaction still active rolls it back and marks it inactive, so the row with
    // REC 1 is gone after reopening.
    db.Close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(tr.active());

    db.Open(Connection(), FbTestLogin());
    EXPECT_EQ(CountRows(db), 0);
    // The transaction object serves the new attachment.
    tr.Start();
    Insert(db, tr, 2);
    tr.Commit();
    EXPECT_EQ(CountRows(db), 1);
}

TEST_P(FbAttachmentTest, DropRemovesTheFile) {
    FbAttachment db;
    CreateDatabase(db);
    ASSERT_TRUE(std::filesystem::exists(file_));
    db.Drop();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_P(FbTwoAttachmentsTest, TransactionsEndAsTold) {
    {
        FbTransaction tr(a_, FbTransactionKind::ReadCommitted);
        tr.Start();
        EXPECT_TRUE(tr.active());
        // Starting an active transaction, or committing an inactive one, throws std::logic_error
        // rather than an engine error.
        EXPECT_THROW(tr.Start(), std::logic_error);
        Insert(a_, tr, 2);
        tr.Commit();
        EXPECT_FALSE(tr.active());
        EXPECT_THROW(tr.Commit(), std::logic_error);

        tr.Start();
        Insert(a_, tr, 3);
        tr.Rollback();
        EXPECT_FALSE(tr.active());

        tr.Start();
        Insert(a_, tr, 4);
        // Left active: the destructor rolls it back.
    }
    // Of rows 2, 3 and 4, only 2 was committed; together with row 1, b_ counts 2.
    EXPECT_EQ(CountRows(b_), 2);
}

TEST_P(FbTwoAttachmentsTest, ASnapshotKeepsItsViewAndReadCommittedDoesNot) {
    FbTransaction snapshot(a_, FbTransactionKind::Snapshot);
    FbTransaction readCommitted(a_, FbTransactionKind::ReadCommitted);
    snapshot.Start();
    readCommitted.Start();
    EXPECT_EQ(Count(a_, snapshot, "SELECT COUNT(*) FROM SHOUGOU"), 1);

    FbTransaction writer(b_, FbTransactionKind::ReadCommitted);
    writer.Start();
    Insert(b_, writer, 2);
    writer.Commit();

    // The snapshot still sees the count at its start, 1, after b_ commits row 2. Read committed
    // sees 2 even though it started before that commit.
    EXPECT_EQ(Count(a_, snapshot, "SELECT COUNT(*) FROM SHOUGOU"), 1);
    EXPECT_EQ(Count(a_, readCommitted, "SELECT COUNT(*) FROM SHOUGOU"), 2);
}

TEST_P(FbTwoAttachmentsTest, AnUpdateConflictFailsAtOnce) {
    // Both kinds must fail on the held row with a deadlock code and SQL code -913 instead of
    // waiting.
    for (auto kind : {FbTransactionKind::ReadCommitted, FbTransactionKind::Snapshot}) {
        FbTransaction holder(a_, FbTransactionKind::ReadCommitted);
        holder.Start();
        FbStatement hold(a_, holder, "UPDATE SHOUGOU SET V = V + 1 WHERE REC = 1");
        hold.Execute();

        FbTransaction other(b_, kind);
        other.Start();
        FbStatement clash(b_, other, "UPDATE SHOUGOU SET V = V + 1 WHERE REC = :REC");
        clash.SetInt32("REC", 1);
        try {
            clash.Execute();  // would hang here if the transaction waited
            FAIL() << "no conflict";
        } catch (const EFbError& e) {
            EXPECT_EQ(e.engineCode(), FbCode::Deadlock) << e.message();
            EXPECT_EQ(e.sqlCode(), -913);
        }
        // Releases the row so the next pass's holder can lock it again.
        holder.Rollback();
    }
}

TEST_P(FbTwoAttachmentsTest, ALockConflictOnATableInUseFailsAtOnce) {
    FbTransaction reader(a_, FbTransactionKind::ReadCommitted);
    reader.Start();
    FbStatement read(a_, reader, "SELECT V FROM SHOUGOU");
    read.Execute();

    FbTransaction ddl(b_, FbTransactionKind::ReadCommitted);
    ddl.Start();
    FbStatement drop(b_, ddl, "DROP TABLE SHOUGOU");
    // The DROP itself succeeds; the conflict with the open reader only shows at commit, as
    // LockConflict with SQL code -901.
    drop.Execute();
    try {
        ddl.Commit();
        FAIL() << "dropped a table in use";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), FbCode::LockConflict) << e.message();
        EXPECT_EQ(e.sqlCode(), -901);
    }
    EXPECT_TRUE(ddl.active());  // a failed commit leaves the transaction to its owner
}

TEST_P(FbTwoAttachmentsTest, AFailedDropReportsAndStaysAttached) {
    try {
        // b_ is still attached, so the drop is refused, while a_ stays open and usable and the
        // file remains.
        a_.Drop();
        FAIL() << "dropped a database in use";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), 335544510) << e.message();  // isc_lock_timeout
    }
    EXPECT_TRUE(a_.isOpen());
    EXPECT_EQ(CountRows(a_), 1);
    EXPECT_TRUE(std::filesystem::exists(file_));
}

RENDO_INSTANTIATE_FB_PATHS(FbAttachmentTest);
RENDO_INSTANTIATE_FB_PATHS(FbTwoAttachmentsTest);

// Creates a database on the server, then reopens it with an altered password. The attempt must
// fail with a Login error and SQL code -902 and leave the object closed.
TEST(FbServerLoginTest, AWrongPasswordIsRefused) {
    RENDO_REQUIRE_FB_SERVER();
    FbTempDir dir;
    FbAttachment db;
    db.Create(FbConnection(FbPath::Server, dir / "books.fdb"), FbTestLogin());
    db.Close();

    FbLogin wrong = FbTestLogin();
    wrong.password = "not-" + wrong.password;
    try {
        db.Open(FbConnection(FbPath::Server, dir / "books.fdb"), wrong);
        FAIL() << "logged on with a wrong password";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), FbCode::Login);
        EXPECT_EQ(e.sqlCode(), -902);
    }
    EXPECT_FALSE(db.isOpen());
}

}  // namespace
}  // namespace rendo::test
