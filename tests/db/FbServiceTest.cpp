/*
 * Runs FbService against real databases on each connection path from RENDO_INSTANTIATE_FB_PATHS:
 * listing the databases that are attached, validating a database file, and the error for
 * validating a file that does not exist. Helpers attach a new service for each query, build a
 * table that spans several data pages, and copy the test database to a file the engine behind the
 * service can open. The damaged-copy test overwrites the records on that table's data pages and
 * expects validation to report data page errors.
 */
#include "db/FbService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "db/FbError.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// The database is created with this page size, so the byte scan can step through the file one page
// at a time.
constexpr unsigned kPageSize = 4096;
constexpr unsigned char kDataPage = 5;  // page type of a data page

class FbServiceTest : public FbDatabaseTest {
protected:
    bool Listed(const fs::path& file) {
        FbService service;
        service.Attach(FbServiceManager(GetParam()), FbServiceLogin(GetParam()));
        std::vector<std::string> names = service.AttachedDatabases();
        service.Detach();
        // fs::canonical throws when the file does not exist, so this must only be called while the
        // database file is on disk.
        return std::find(names.begin(), names.end(), fs::canonical(file).string()) != names.end();
    }

    // A database with rows enough to fill a few data pages of its own table;
    // returns that table's relation id.
    int MakeBooks() {
        FbAttachment db;
        db.Create(Connection(), FbTestLogin(), kPageSize);
        Exec(db, {"CREATE TABLE SIWAKE (REC INTEGER NOT NULL PRIMARY KEY, MEMO VARCHAR(200))"});
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement insert(db, tr, "INSERT INTO SIWAKE (REC, MEMO) VALUES (:REC, :MEMO)");
        // 400 rows with 150-byte memos come to about 60,000 bytes, far more than one 4096-byte
        // page, which the later check that more than one page was hit relies on.
        for (int rec = 1; rec <= 400; ++rec) {
            insert.SetInt32("REC", rec);
            insert.SetText("MEMO", std::string(150, static_cast<char>('A' + rec % 26)));
            insert.Execute();
        }
        FbStatement id(
            db, tr, "SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SIWAKE'");
        id.Execute();
        EXPECT_TRUE(id.Fetch());
        int relation = id.getInt32(0);
        tr.Commit();
        db.Close();
        return relation;
    }

    // A copy the engine behind the service can read and write.
    fs::path CopyOf(const std::string& name) {
        fs::path copy = dir_ / name;
        // The copy is taken byte for byte from file_ after MakeBooks has closed its attachment.
        WriteFileBytes(copy, ReadFileBytes(file_));
        OpenUpFile(copy);
        return copy;
    }

    FbValidation Validate(const fs::path& file) {
        FbService service;
        service.Attach(FbServiceManager(GetParam()), FbServiceLogin(GetParam()));
        return service.ValidateDatabase(file.string());
    }
};

TEST_P(FbServiceTest, ListsADatabaseWhileItIsAttached) {
    FbAttachment db;
    CreateDatabase(db);
    EXPECT_TRUE(Listed(file_));
    db.Close();
    EXPECT_FALSE(Listed(file_));
}

TEST_P(FbServiceTest, ValidationPassesAnIntactCopyAndFailsADamagedOne) {
    const int relation = MakeBooks();

    FbValidation intact = Validate(CopyOf("intact.fdb"));
    EXPECT_TRUE(intact.intact);
    // An intact file passes, and every line the validation returns is empty.
    for (const std::string& line : intact.lines) EXPECT_EQ(line, "");

    // Overwrite the records of the table's data pages, keeping each page's
    // header so that the engine still reads them as the table's pages.
    fs::path damaged = CopyOf("damaged.fdb");
    std::string bytes = ReadFileBytes(damaged);
    // A fixed seed makes the damage the same on every run.
    unsigned seed = 12345;
    int pagesHit = 0;
    // The condition stops before any partial page at the end of the file.
    for (size_t page = 0; page + kPageSize <= bytes.size(); page += kPageSize) {
        unsigned char type = static_cast<unsigned char>(bytes[page]);
        // Byte 0 of a page is its type, and bytes 20 and 21 hold the relation id low byte first.
        unsigned pageRelation = static_cast<unsigned char>(bytes[page + 20]) |
                                static_cast<unsigned char>(bytes[page + 21]) << 8;
        if (type != kDataPage || static_cast<int>(pageRelation) != relation) continue;
        // Writing starts at byte 24, leaving the header that identifies the page untouched.
        for (size_t i = 24; i < kPageSize; ++i) {
            // A linear congruential step; seed >> 16 cut to a char keeps bits 16 to 23 as the byte
            // written.
            seed = seed * 1103515245u + 12345u;
            bytes[page + i] = static_cast<char>(seed >> 16);
        }
        ++pagesHit;
    }
    ASSERT_GT(pagesHit, 1);
    WriteFileBytes(damaged, bytes);

    FbValidation result = Validate(damaged);
    EXPECT_FALSE(result.intact);
    std::string all;
    for (const std::string& line : result.lines) all += line + "\n";
    // All lines are joined so that the expected phrase is found whichever line it is on.
    EXPECT_NE(all.find("Number of data page errors"), std::string::npos) << all;
}

TEST_P(FbServiceTest, ValidatingAMissingFileIsAnIoError) {
    FbService service;
    service.Attach(FbServiceManager(GetParam()), FbServiceLogin(GetParam()));
    try {
        service.ValidateDatabase((dir_ / "qxacc.fdb").string());
        FAIL() << "validated a missing file";
    } catch (const EFbError& e) {
        // A file that is not there surfaces as the engine's I/O error code, not as an exception of
        // another kind.
        EXPECT_EQ(e.engineCode(), FbCode::IoError) << e.message();
    }
}

RENDO_INSTANTIATE_FB_PATHS(FbServiceTest);

}  // namespace
}  // namespace rendo::test
