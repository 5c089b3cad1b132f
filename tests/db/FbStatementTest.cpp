/*
 * Exercises FbStatement on a KAMOKU table with text, integer, scaled decimal, date and timestamp
 * columns, once for each connection path. SetUp creates the database and table; InsertRow writes
 * one row through named parameters, with each test setting its own columns in a callback, and
 * commits it. Tests then read back through a new SELECT and check Shift_JIS bytes, money as counts
 * of ten-thousandths, days counted from 1899-12-30, time ticks, nulls, the exceptions for wrong
 * kinds and overflow, named parameters, column aliases, stored procedures, reuse across reopening,
 * and engine error codes.
 */
#include "db/FbStatement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "db/FbAttachment.h"
#include "db/FbError.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"

namespace rendo::test {
namespace {

// Shift_JIS: マーデル財務, and ソ and 表, whose second byte is 0x5C ("\").
const std::string kTradeName = "\x83\x7d\x81\x5b\x83\x66\x83\x8b\x8d\xe0\x96\xb1";
// Four bytes, two characters, each with a 0x5C trail byte; these bytes must survive storing,
// comparing and passing through a procedure unchanged.
const std::string kBackslashTrail = "\x83\x5c\x95\x5c";

class FbStatementTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // Returns early when the base set-up skipped the test or failed, so no database is created
        // then.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDatabase(db_);
        Exec(db_, {"CREATE TABLE KAMOKU ("
                   " REC INTEGER NOT NULL PRIMARY KEY,"
                   " CODE CHAR(6),"
                   " NAME VARCHAR(40),"
                   " SMALLV SMALLINT,"
                   " BIGV BIGINT,"
                   " KINGAKU NUMERIC(15,4),"
                   " YEN NUMERIC(18,2),"
                   " FINE NUMERIC(18,6),"
                   " DAY1 DATE,"
                   " STAMP TIMESTAMP)"});
    }

    // Inserts one row through parameters, as the system writes them.
    void InsertRow(int rec, const std::function<void(FbStatement&)>& set) {
        FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(
            db_, tr,
            "INSERT INTO KAMOKU (REC, CODE, NAME, SMALLV, BIGV, KINGAKU, YEN, FINE, DAY1)"
            " VALUES (:REC, :CODE, :NAME, :SMALLV, :BIGV, :KINGAKU, :YEN, :FINE, :DAY1)");
        // Only REC is always set; a parameter the callback leaves unset is stored as NULL, as
        // IntegersAndNulls shows for CODE, KINGAKU and DAY1.
        st.SetInt32("REC", rec);
        set(st);
        st.Execute();
        // Each row is committed in its own transaction, so the reading transaction started
        // afterwards sees it.
        tr.Commit();
    }

    FbAttachment db_;
};

TEST_P(FbStatementTest, TextBytesComeBackUnchanged) {
    InsertRow(1, [](FbStatement& st) {
        st.SetText("CODE", kBackslashTrail);
        st.SetText("NAME", kTradeName + kBackslashTrail);
    });
    InsertRow(2, [](FbStatement& st) {
        st.SetText("CODE", "");
        st.SetText("NAME", "");
    });

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr,
                   "SELECT CODE, NAME, NAME = :NAME AS SAME, OCTET_LENGTH(NAME) AS BYTES"
                   " FROM KAMOKU ORDER BY REC");
    // SAME is 1 only if the engine holds the same bytes as this parameter, whatever it does to the
    // text on the way.
    st.SetText("NAME", kTradeName + kBackslashTrail);
    st.Execute();

    ASSERT_TRUE(st.Fetch());
    // CHAR(6) in a double-byte character set is padded to 12 bytes.
    EXPECT_EQ(st.getText("CODE"), kBackslashTrail + std::string(8, ' '));
    EXPECT_EQ(TrimTrailingBlanks(st.getText("CODE")), kBackslashTrail);
    EXPECT_EQ(st.getText("NAME"), kTradeName + kBackslashTrail);
    // The engine stored the same bytes, not a transliteration of them.
    EXPECT_EQ(st.getInt32("SAME"), 1);
    // 12 bytes of kTradeName plus the 4 of kBackslashTrail.
    EXPECT_EQ(st.getInt32("BYTES"), 16);

    ASSERT_TRUE(st.Fetch());
    EXPECT_FALSE(st.isNull("NAME"));
    // An empty string is stored as empty text, not NULL, and the CHAR column comes back as all 12
    // blanks.
    EXPECT_EQ(st.getText("NAME"), "");
    EXPECT_EQ(st.getText("CODE"), std::string(12, ' '));
    EXPECT_FALSE(st.Fetch());
}

TEST_P(FbStatementTest, AmountsAreExactAtTheLimits) {
    struct AmountCase {
        std::int64_t kingaku;  // NUMERIC(15,4)
        std::int64_t yen;      // NUMERIC(18,2)
        const char* kingakuText;
        const char* yenText;
    };
    // SetMoney takes ten-thousandths: 999999999999999 fills all fifteen digits of NUMERIC(15,4),
    // and 9223372036854775800, close to INT64_MAX, becomes 92233720368547758 hundredths in
    // NUMERIC(18,2).
    const AmountCase cases[] = {
        {999999999999999LL, 9223372036854775800LL, "99999999999.9999", "922337203685477.58"},
        {-999999999999999LL, -9223372036854775800LL, "-99999999999.9999", "-922337203685477.58"},
        {1, 100, "0.0001", "0.01"},
        {-1, -100, "-0.0001", "-0.01"},
        {0, 0, "0.0000", "0.00"},
        {-12345678, -12345600, "-1234.5678", "-1234.56"},
    };
    int rec = 0;
    for (const auto& c : cases) {
        InsertRow(++rec, [&](FbStatement& st) {
            st.SetMoney("KINGAKU", c.kingaku);
            st.SetMoney("YEN", c.yen);
        });
    }

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr,
                   "SELECT KINGAKU, YEN, CAST(KINGAKU AS VARCHAR(30)) AS KT,"
                   " CAST(YEN AS VARCHAR(30)) AS YT FROM KAMOKU ORDER BY REC");
    st.Execute();
    for (const auto& c : cases) {
        ASSERT_TRUE(st.Fetch());
        EXPECT_EQ(st.getMoney("KINGAKU"), c.kingaku);
        EXPECT_EQ(st.getMoney("YEN"), c.yen);
        // The engine's own reading of what was stored.
        EXPECT_EQ(st.getText("KT"), c.kingakuText);
        EXPECT_EQ(st.getText("YT"), c.yenText);
    }
    EXPECT_FALSE(st.Fetch());
}

TEST_P(FbStatementTest, AmountsOfOtherScalesAreRescaled) {
    InsertRow(1, [](FbStatement& st) {
        // 12345 ten-thousandths is 1.2345; two decimals keep 1.23, which reads back as 12300.
        st.SetMoney("YEN", 12345);    // 1.2345 yen into two decimals
        st.SetMoney("FINE", -12345);  // into six decimals
        // 2.5 is stored in the integer column as 3 and read back by getMoney as 30000.
        st.SetMoney("BIGV", 25000);   // 2.5 yen into an integer column
    });
    Exec(db_, {"INSERT INTO KAMOKU (REC, FINE, YEN) VALUES (2, 0.000051, 9999999999999999.99)"});

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr, "SELECT YEN, FINE, BIGV FROM KAMOKU ORDER BY REC");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getMoney("YEN"), 12300);
    EXPECT_EQ(st.getMoney("FINE"), -12345);
    EXPECT_EQ(st.getInt64("BIGV"), 3);
    EXPECT_EQ(st.getMoney("BIGV"), 30000);
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getMoney("FINE"), 1);  // 0.000051 rounds up to 0.0001
    // Stored beyond what a count of 1/10,000 can hold.
    EXPECT_THROW(st.getMoney("YEN"), std::overflow_error);
    // Decimals are not integers.
    EXPECT_THROW(st.getInt64("YEN"), std::domain_error);
}

TEST_P(FbStatementTest, DatesCountDaysFrom18991230) {
    struct DateCase {
        std::int32_t days;
        const char* iso;
    };
    // 36526 days after 1899-12-30 is 2000-01-01, and negative counts reach dates before the base.
    const DateCase cases[] = {
        {-11297, "1869-01-24"}, {-1, "1899-12-29"},    {0, "1899-12-30"},
        {1, "1899-12-31"},      {36526, "2000-01-01"}, {45351, "2024-02-29"},
    };
    int rec = 0;
    for (const auto& c : cases)
        InsertRow(++rec, [&](FbStatement& st) { st.SetDate("DAY1", c.days); });

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr,
                   "SELECT DAY1, CAST(DAY1 AS VARCHAR(10)) AS ISO,"
                   " CAST(DAY1 AS TIMESTAMP) + 0.5 AS NOON FROM KAMOKU ORDER BY REC");
    st.Execute();
    for (const auto& c : cases) {
        ASSERT_TRUE(st.Fetch());
        EXPECT_EQ(st.getDate("DAY1"), c.days) << c.iso;
        EXPECT_EQ(st.getText("ISO"), c.iso);
        FbTimestamp noon = st.getTimestamp("NOON");
        EXPECT_EQ(noon.days, c.days);
        EXPECT_EQ(noon.timeTicks, 12u * 3600u * kTimeTicksPerSecond);
        // getDate on a timestamp column returns its day count and drops the time.
        EXPECT_EQ(st.getDate("NOON"), c.days);
    }
}

TEST_P(FbStatementTest, TimestampKeepsItsTimeOfDay) {
    Exec(db_, {"INSERT INTO KAMOKU (REC, STAMP) VALUES (1, TIMESTAMP '1899-12-29 23:59:59.9999')",
               "INSERT INTO KAMOKU (REC, STAMP) VALUES (2, TIMESTAMP '2000-01-01 12:34:56.7890')"});
    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr, "SELECT STAMP FROM KAMOKU ORDER BY REC");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getTimestamp(0).days, -1);
    // Ticks are ten-thousandths of a second: 23:59:59.9999 is 86399 * 10000 + 9999 = 863999999.
    EXPECT_EQ(st.getTimestamp(0).timeTicks, 863999999u);
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getTimestamp(0).days, 36526);
    // 12:34:56 is 45296 seconds, so the ticks are 452960000 + 7890.
    EXPECT_EQ(st.getTimestamp(0).timeTicks, (12u * 3600 + 34 * 60 + 56) * 10000 + 7890);
}

TEST_P(FbStatementTest, IntegersAndNulls) {
    InsertRow(1, [](FbStatement& st) {
        // The smallest SMALLINT and BIGINT values, with the largest in the next row.
        st.SetInt32("SMALLV", -32768);
        st.SetInt64("BIGV", INT64_MIN);
    });
    InsertRow(2, [](FbStatement& st) {
        st.SetInt32("SMALLV", 32767);
        st.SetInt64("BIGV", INT64_MAX);
        st.SetText("NAME", "x");
        // SetNull after SetText replaces the value, so the column is stored as NULL.
        st.SetNull("NAME");  // NULL after all
    });

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr,
                   "SELECT REC, SMALLV, BIGV, CODE, NAME, KINGAKU, DAY1, STAMP"
                   " FROM KAMOKU ORDER BY REC");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("SMALLV"), -32768);
    EXPECT_EQ(st.getInt64("BIGV"), INT64_MIN);
    // INT64_MIN does not fit an int32, so the narrower read throws instead of truncating.
    EXPECT_THROW(st.getInt32("BIGV"), std::overflow_error);
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("SMALLV"), 32767);
    EXPECT_EQ(st.getInt64("BIGV"), INT64_MAX);
    for (const char* column : {"CODE", "NAME", "KINGAKU", "DAY1", "STAMP"}) {
        EXPECT_TRUE(st.isNull(column)) << column;
    }
    EXPECT_FALSE(st.isNull("REC"));
    // Reading a NULL gives an empty string, zero money or day zero rather than throwing; isNull is
    // the only way to tell NULL apart.
    EXPECT_EQ(st.getText("NAME"), "");
    EXPECT_EQ(st.getMoney("KINGAKU"), 0);
    EXPECT_EQ(st.getDate("DAY1"), 0);
    // Reading a column as the wrong kind is a programming error, null or not.
    EXPECT_THROW(st.getText("KINGAKU"), std::domain_error);
    EXPECT_THROW(st.getInt64("NAME"), std::domain_error);
    EXPECT_THROW(st.getDate("REC"), std::domain_error);
    // A column name not in the result throws out_of_range.
    EXPECT_THROW(st.getText("NO_SUCH"), std::out_of_range);
    EXPECT_FALSE(st.Fetch());
}

TEST_P(FbStatementTest, NamedParametersBindEveryUseAndSkipLiterals) {
    Exec(db_, {"INSERT INTO KAMOKU (REC, CODE, NAME) VALUES (1, 'A', ':CODE')",
               "INSERT INTO KAMOKU (REC, CODE, NAME) VALUES (2, 'B', 'B')",
               "INSERT INTO KAMOKU (REC, CODE, NAME) VALUES (3, 'C', 'x')"});
    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr,
                   "SELECT REC, ':CODE' AS LIT FROM KAMOKU"
                   " WHERE (CODE = :code OR NAME = :CODE) /* :OTHER */ ORDER BY REC");
    EXPECT_EQ(st.paramNames(), std::vector<std::string>{"CODE"});
    // Setting a name the statement does not have throws rather than being ignored.
    EXPECT_THROW(st.SetText("OTHER", "x"), std::out_of_range);

    // Names match regardless of case, so "Code" sets the one CODE parameter.
    st.SetText("Code", "B");
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    // Only row 2 has CODE or NAME equal to 'B'; CHAR comparison ignores the padding of CODE.
    EXPECT_EQ(st.getInt32("REC"), 2);
    EXPECT_EQ(TrimTrailingBlanks(st.getText("LIT")), ":CODE");
    EXPECT_FALSE(st.Fetch());

    // The literal ":CODE" in row 1 is data, found only through the second use.
    st.SetText("CODE", ":CODE");
    // Re-executing the same statement with a new value reruns the query; row 1 matches through
    // NAME alone.
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("REC"), 1);
    EXPECT_FALSE(st.Fetch());
}

TEST_P(FbStatementTest, ColumnNamesAreTheServersAliases) {
    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    // MAX(NAME) has no alias, so the server names the column MAX.
    FbStatement st(db_, tr, "SELECT REC, COUNT(*) AS SWKCNT, MAX(NAME) FROM KAMOKU GROUP BY REC");
    // Prepare alone is enough to read the column count and names.
    st.Prepare();
    ASSERT_EQ(st.columnCount(), 3);
    EXPECT_EQ(st.columnName(0), "REC");
    EXPECT_EQ(st.columnName(1), "SWKCNT");
    EXPECT_EQ(st.columnName(2), "MAX");
    // columnIndex matches the alias regardless of case.
    EXPECT_EQ(st.columnIndex("swkcnt"), 1);
}

TEST_P(FbStatementTest, SelectsFromAStoredProcedure) {
    Exec(db_, {"CREATE PROCEDURE FILEOPERATION (MODE VARCHAR(10), FILEPATH1 VARCHAR(255),"
               " FILEPATH2 VARCHAR(255))"
               " RETURNS (WBOOL INTEGER, ECHO VARCHAR(255))"
               " AS BEGIN"
               "  WBOOL = IIF(MODE = 'FEXIST' AND FILEPATH2 IS NULL, 1, 0);"
               "  ECHO = FILEPATH1;"
               "  SUSPEND;"
               "  WBOOL = 2;"
               "  SUSPEND;"
               " END"});
    // The path mixes ASCII backslashes with 0x5C trail bytes; it must come back from the procedure
    // byte for byte.
    const std::string path = "C:\\" + kTradeName + "\\" + kBackslashTrail;

    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db_, tr, "SELECT * FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)");
    st.SetText("MODE", "FEXIST");
    st.SetText("FILEPATH1", path);
    // FILEPATH2 is never set, so the procedure sees NULL and WBOOL is 1.
    st.Execute();
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("WBOOL"), 1);
    EXPECT_EQ(st.getText("ECHO"), path);
    // The second SUSPEND gives the second row, with WBOOL set to 2.
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.getInt32("WBOOL"), 2);
    EXPECT_FALSE(st.Fetch());

    // EXECUTE PROCEDURE gives its one row without a cursor.
    FbStatement exec(db_, tr, "EXECUTE PROCEDURE FILEOPERATION :MODE, :FILEPATH1, :FILEPATH2");
    exec.SetText("MODE", "FDEL");
    exec.SetText("FILEPATH1", "x");
    exec.Execute();
    ASSERT_TRUE(exec.Fetch());
    // MODE is FDEL, so the IIF gives 0.
    EXPECT_EQ(exec.getInt32("WBOOL"), 0);
    EXPECT_FALSE(exec.Fetch());
}

TEST_P(FbStatementTest, AStatementOutlivesReopeningItsAttachment) {
    Exec(db_, {"INSERT INTO KAMOKU (REC) VALUES (7)"});
    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    // The transaction and statement are made once and reused across both rounds, while the
    // attachment under them is closed and reopened.
    FbStatement st(db_, tr, "SELECT REC FROM KAMOKU");
    for (int round = 0; round < 2; ++round) {
        tr.Start();
        st.Execute();
        ASSERT_TRUE(st.Fetch());
        EXPECT_EQ(st.getInt32(0), 7);
        // Committing ends the transaction so that the next round can start it again.
        tr.Commit();
        db_.Close();
        db_.Open(Connection(), FbTestLogin());
    }
}

TEST_P(FbStatementTest, EngineErrorsCarryTheirCodes) {
    FbTransaction tr(db_, FbTransactionKind::ReadCommitted);
    tr.Start();
    // Row 1 is written through Exec, so inserting the same REC in tr breaks the primary key.
    Exec(db_, {"INSERT INTO KAMOKU (REC) VALUES (1)"});
    FbStatement dup(db_, tr, "INSERT INTO KAMOKU (REC) VALUES (:REC)");
    dup.SetInt32("REC", 1);
    try {
        dup.Execute();
        FAIL() << "duplicate key accepted";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.engineCode(), 335544665);  // isc_unique_key_violation
        EXPECT_EQ(e.sqlCode(), -803);
        // The engine's message names the table whose key was broken.
        EXPECT_NE(e.message().find("KAMOKU"), std::string::npos) << e.message();
    }
    FbStatement bad(db_, tr, "SELECT NO_SUCH FROM KAMOKU");
    try {
        bad.Execute();
        FAIL() << "unknown column accepted";
    } catch (const EFbError& e) {
        // An unknown column fails at Execute with SQL code -206.
        EXPECT_EQ(e.sqlCode(), -206);
    }
}

RENDO_INSTANTIATE_FB_PATHS(FbStatementTest);

}  // namespace
}  // namespace rendo::test
