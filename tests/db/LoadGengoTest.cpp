/*
 * Checks that LoadGengo fills the global era table from the system database's GENGO rows, newest
 * first, and keeps the built-in eras when the table is empty, missing or the database is closed.
 * SetUp builds the default table, copies it into builtIn_, empties the global table and creates a
 * fresh system database. TearDown closes that database and empties the table again, so no era list
 * carries over into the next test. Each test runs embedded and through the server.
 */
#include "db/LoadGengo.h"

#include <gtest/gtest.h>

#include "calendar/EraTable.h"
#include "db/SettingsRegistryFixture.h"

namespace rendo::test {
namespace {

class LoadGengoTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BuildDefaultEraTable();
        // Copied before SetGengoTable({}) clears it, so fallbacks can be compared against it.
        builtIn_ = GengoTable();
        SetGengoTable({});
        DM().IBDatabaseDEF.Create(Connection(dir_ / "qxaccdef.fdb"), FbTestLogin());
    }
    void TearDown() override {
        DM().IBDatabaseDEF.Close();
        SetGengoTable({});
    }

    void CreateGengo(const std::vector<std::string>& rows) {
        Exec(DM().IBDatabaseDEF, {SystemTable("GENGO")});
        std::vector<std::string> inserts;
        // Each statement is turned into Shift_JIS before it runs, so era names reach the database
        // in that encoding.
        for (const std::string& row : rows)
            inserts.push_back(Utf8ToSjis(
                "INSERT INTO GENGO(GNAME,GSIGN,STARTDATE,YEAROFFSET) VALUES(" + row + ")"));
        Exec(DM().IBDatabaseDEF, inserts);
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const TGengoRec& rec : GengoTable()) names.push_back(rec.name);
        return names;
    }

    TGengoArray builtIn_;
};

void ExpectBuiltIn(const TGengoArray& builtIn) {
    const TGengoArray& table = GengoTable();
    ASSERT_EQ(table.size(), builtIn.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, builtIn[i].name);
        EXPECT_EQ(table[i].startDate, builtIn[i].startDate);
    }
}

TEST_P(LoadGengoTest, EmptyTableGivesTheBuiltInEras) {
    CreateGengo({});
    LoadGengo();
    ExpectBuiltIn(builtIn_);
    // The built-in table starts with its newest era, 令和.
    EXPECT_EQ(GengoTable().front().name, "令和");
    EXPECT_FALSE(DM().IBTransactionDEF.active());
}

TEST_P(LoadGengoTest, MissingTableGivesTheBuiltInEras) {
    LoadGengo();
    ExpectBuiltIn(builtIn_);
    EXPECT_FALSE(DM().IBTransactionDEF.active());
}

// Closing the database first makes the read fail; the built-in eras must still be in place.
TEST_P(LoadGengoTest, UnreachableDatabaseGivesTheBuiltInEras) {
    DM().IBDatabaseDEF.Close();
    LoadGengo();
    ExpectBuiltIn(builtIn_);
}

TEST_P(LoadGengoTest, NewerEraComesFirstAndStartsAtYearOne) {
    CreateGengo({"'明治','M','1868-01-25',1868", "'大正','T','1912-07-30',1912",
                 "'昭和','S','1926-12-25',1926", "'平成','H','1989-01-08',1989",
                 "'新元','N','2031-04-01',2031"});
    LoadGengo();
    const TGengoArray& table = GengoTable();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].name, "新元");
    EXPECT_EQ(table[0].sign, "N");
    EXPECT_EQ(table[0].startDate, EncodeDate(2031, 4, 1));
    EXPECT_EQ(table[0].firstYear, 2031);

    // Start 2031-04-01 with year offset 2031 makes that day year 1; the day before falls in 平成,
    // year 2031 − 1989 + 1 = 43.
    const TWarekiRec first = DateToWareki(EncodeDate(2031, 4, 1));
    EXPECT_EQ(first.name, "新元");
    EXPECT_EQ(first.year, 1);
    const TWarekiRec before = DateToWareki(EncodeDate(2031, 3, 31));
    EXPECT_EQ(before.name, "平成");
    EXPECT_EQ(before.year, 43);
}

TEST_P(LoadGengoTest, RowsInAnyOrderAreReadNewestFirst) {
    CreateGengo({"'昭和','S','1926-12-25',1926", "'令和','R','2019-05-01',2019",
                 "'明治','M','1868-01-25',1868", "'平成','H','1989-01-08',1989",
                 "'大正','T','1912-07-30',1912"});
    LoadGengo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"令和", "平成", "昭和", "大正", "明治"}));
}

TEST_P(LoadGengoTest, JoinsTheCallersTransaction) {
    CreateGengo({"'令和','R','2019-05-01',2019"});
    DM().IBTransactionDEF.Start();
    // Runs inside a transaction that was already started and leaves it open; the names it read
    // stay after the rollback.
    LoadGengo();
    EXPECT_TRUE(DM().IBTransactionDEF.active());
    DM().IBTransactionDEF.Rollback();
    EXPECT_EQ(Names(), (std::vector<std::string>{"令和"}));
}

RENDO_INSTANTIATE_FB_PATHS(LoadGengoTest);

}  // namespace
}  // namespace rendo::test
