/*
 * Tests the registry calls on both databases. They cover ACCREG through GetAccReg, PutAccReg and
 * DeleteAccReg; SYSREG, kept per operator code, through funcGetSysReg and funcPutSysReg;
 * MSD_HOUKOKU through GetHoukoku; and SYSTEMINI through GetSysIni and SetSysIni. A read of a
 * missing key stores its default and returns it. Calls made inside a transaction the caller
 * started join it and leave commit or rollback to the caller. ACCREG errors reach the caller as
 * EFbError with no message, while SYSREG errors, and SYSTEMINI errors when the call owns its
 * transaction, are shown to the user and the call returns false. The last test checks which
 * transaction each statement factory attaches for a database name and snapshot flag.
 */
#include "db/SettingsRegistry.h"

#include <gtest/gtest.h>

#include "calendar/Date.h"
#include "db/FbError.h"
#include "db/SettingsRegistryFixture.h"
#include "db/SettingsRegistrySysIni.h"
#include "db/StatementFactory.h"

namespace rendo::test {
namespace {

using SettingsRegistryTest = SettingsDbTest;

TEST_P(SettingsRegistryTest, AccRegDefaultIsCreatedOnFirstReadAndKeptAfterwards) {
    EXPECT_EQ(GetAccReg("科目設定", "桁数", kRegInteger, "7"), TRegValue::Integer(7));
    // The row keeps the stored type name next to the text; 整数 is the name stored for kRegInteger.
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT,
                         "SELECT ATYPE || '/' || ATEXT FROM ACCREG"
                         " WHERE AGROUP='科目設定' AND ACODE='桁数'"),
              "整数/7");
    // The stored value wins over a later default.
    EXPECT_EQ(GetAccReg("科目設定", "桁数", kRegInteger, "9"), TRegValue::Integer(7));
    // The read ran in a transaction of its own and did not leave it open.
    EXPECT_FALSE(DM().IBTransactionDAT.active());
}

TEST_P(SettingsRegistryTest, AccRegEmptyIntegerDefaultIsStoredEmptyAndReadsZero) {
    // An empty default is stored as empty text and still reads as the integer 0.
    EXPECT_EQ(GetAccReg("G", "K", kRegInteger, ""), TRegValue::Integer(0));
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT, "SELECT ATEXT FROM ACCREG WHERE ACODE='K'"), "");
}

// For each type, PutAccReg first inserts and then updates an existing row. Each read passes "x" as
// default to show that a stored row wins.
TEST_P(SettingsRegistryTest, AccRegValuesOfEveryTypeAreWrittenAndReadBack) {
    const std::pair<const char*, TRegValue> cases[] = {
        {kRegText, TRegValue::Text(Utf8ToSjis("表示"))},
        {kRegBool, TRegValue::Bool(true)},
        {kRegDate, TRegValue::DateValue(EncodeDate(2025, 3, 31))},
        {kRegInteger, TRegValue::Integer(-15)},
        {kRegAmount, TRegValue::Amount(12345678)},
    };
    for (const auto& [type, value] : cases) {
        SCOPED_TRACE(type);
        PutAccReg("G", type, type, value);  // insert
        EXPECT_EQ(GetAccReg("G", type, type, "x"), value);
        // The text is stored as given, whatever the type name says.
        PutAccReg("G", type, type, TRegValue::Text(""));  // update
        EXPECT_EQ(SelectText(DM().IBDatabaseDAT,
                             std::string("SELECT ATEXT FROM ACCREG WHERE ACODE='") + type + "'"),
                  "");
        PutAccReg("G", type, type, value);
        EXPECT_EQ(GetAccReg("G", type, type, "x"), value);
    }
}

TEST_P(SettingsRegistryTest, BooleansMatchTrueIgnoringCaseInAccRegOnly) {
    PutAccReg("G", "B", kRegBool, TRegValue::Text("true"));
    // ACCREG ignores case, so "true" reads as true.
    EXPECT_EQ(GetAccReg("G", "B", kRegBool, ""), TRegValue::Bool(true));

    TRegValue value;
    // SYSREG compares case-sensitively, so the default "true" reads as false. This read also
    // creates the row that the write below updates, since a write never inserts a key.
    ASSERT_TRUE(funcGetSysReg("B", kRegBool, value, "true"));
    EXPECT_EQ(value, TRegValue::Bool(false));
    ASSERT_TRUE(funcPutSysReg("B", kRegBool, TRegValue::Bool(true)));
    ASSERT_TRUE(funcGetSysReg("B", kRegBool, value, ""));
    EXPECT_EQ(value, TRegValue::Bool(true));
}

TEST_P(SettingsRegistryTest, UnknownTypeNameReadsAsDataTypeError) {
    // An unknown type name gives this text value instead of an error.
    EXPECT_EQ(GetAccReg("G", "K", "数値", "12"), TRegValue::Text("Data Type Error"));
}

TEST_P(SettingsRegistryTest, DeletedAccRegKeyComesBackWithItsDefault) {
    PutAccReg("G", "K", kRegInteger, TRegValue::Integer(5));
    DeleteAccReg("G", "K");
    // After the delete, the next read stores the new default 3.
    EXPECT_EQ(GetAccReg("G", "K", kRegInteger, "3"), TRegValue::Integer(3));
}

TEST_P(SettingsRegistryTest, AccRegJoinsTheCallersTransaction) {
    DM().IBTransactionDAT.Start();
    PutAccReg("G", "K", kRegInteger, TRegValue::Integer(5));
    // The write joins the started transaction and leaves it open.
    EXPECT_TRUE(DM().IBTransactionDAT.active());
    DM().IBTransactionDAT.Rollback();
    // The rollback removes the inserted row.
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT, "SELECT ATEXT FROM ACCREG"), std::nullopt);
}

TEST_P(SettingsRegistryTest, AccRegErrorsReachTheCaller) {
    Exec(DM().IBDatabaseDAT, {"DROP TABLE ACCREG"});
    EXPECT_THROW(GetAccReg("G", "K", kRegInteger, "1"), EFbError);
    EXPECT_THROW(PutAccReg("G", "K", kRegInteger, TRegValue::Integer(1)), EFbError);
    // After an exception, the call does not leave its own transaction open.
    EXPECT_FALSE(DM().IBTransactionDAT.active());
    EXPECT_TRUE(messenger_.messages().empty());
}

TEST_P(SettingsRegistryTest, SysRegIsKeptPerOperatorCode) {
    TRegValue value;
    ASSERT_TRUE(funcGetSysReg("次項目移動区分", kRegInteger, value, "1"));
    EXPECT_EQ(value, TRegValue::Integer(1));
    ASSERT_TRUE(funcPutSysReg("次項目移動区分", kRegInteger, TRegValue::Integer(4)));
    // This overload reads under OPCODE 10002 (kOperator + 1). Its row is created with default 2
    // and does not touch the operator's stored 4.
    ASSERT_TRUE(funcGetSysReg("次項目移動区分", kRegInteger, value, kOperator + 1, "2"));
    EXPECT_EQ(value, TRegValue::Integer(2));
    ASSERT_TRUE(funcGetSysReg("次項目移動区分", kRegInteger, value, "1"));
    EXPECT_EQ(value, TRegValue::Integer(4));
    EXPECT_EQ(SelectText(DM().IBDatabaseDEF,
                         "SELECT STYPE FROM SYSREG WHERE OPCODE=10002 AND SCODE='次項目移動区分'"),
              "整数");
}

TEST_P(SettingsRegistryTest, SysRegWriteDoesNotCreateAKey) {
    // A write to a missing key inserts nothing and still reports success.
    ASSERT_TRUE(funcPutSysReg("未読", kRegInteger, TRegValue::Integer(3)));
    EXPECT_EQ(SelectText(DM().IBDatabaseDEF, "SELECT STEXT FROM SYSREG"), std::nullopt);
}

TEST_P(SettingsRegistryTest, SysRegErrorsAreReportedAndLeaveTheValue) {
    Exec(DM().IBDatabaseDEF, {"DROP TABLE SYSREG"});
    TRegValue value = TRegValue::Integer(77);
    EXPECT_FALSE(funcGetSysReg("K", kRegInteger, value, "1"));
    // A failed read leaves the caller's value untouched.
    EXPECT_EQ(value, TRegValue::Integer(77));
    EXPECT_FALSE(funcPutSysReg("K", kRegInteger, TRegValue::Integer(1)));
    ASSERT_EQ(messenger_.messages().size(), 2u);
    EXPECT_EQ(messenger_.texts()[0].rfind("システム共通変数の取得に失敗しました。", 0), 0u);
    EXPECT_EQ(messenger_.texts()[1].rfind("システム共通変数の保存に失敗しました。", 0), 0u);
    // Neither failure leaves the DEF transaction open.
    EXPECT_FALSE(DM().IBTransactionDEF.active());
}

TEST_P(SettingsRegistryTest, HoukokuEmptyDefaultReadsAsBlank) {
    // An empty text default is stored empty under type 文字 but reads back as a single blank.
    EXPECT_EQ(GetHoukoku("決算", "区分", kRegText, ""), " ");
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT,
                         "SELECT MDTYPE || '/' || MDTEXT1 FROM MSD_HOUKOKU"
                         " WHERE MDGROUP='決算' AND MDCODE='区分'"),
              "文字/");
    // An empty stored text gives the default of the call.
    EXPECT_EQ(GetHoukoku("決算", "区分", kRegText, "2"), "2");
    ExecUtf8(DM().IBDatabaseDAT, {"UPDATE MSD_HOUKOKU SET MDTEXT1='1'"});
    EXPECT_EQ(GetHoukoku("決算", "区分", kRegText, "2"), "1");
}

// GetHoukoku runs inside the caller's transaction, so the rollback also removes the default row it
// inserted.
TEST_P(SettingsRegistryTest, HoukokuLeavesTheCallersTransactionToTheCaller) {
    DM().IBTransactionDAT.Start();
    PutAccReg("G", "K", kRegInteger, TRegValue::Integer(5));
    EXPECT_EQ(GetHoukoku("G", "K", kRegText, "x"), "x");
    ASSERT_TRUE(DM().IBTransactionDAT.active());
    DM().IBTransactionDAT.Rollback();
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT, "SELECT ATEXT FROM ACCREG"), std::nullopt);
    EXPECT_EQ(SelectText(DM().IBDatabaseDAT, "SELECT MDTEXT1 FROM MSD_HOUKOKU"), std::nullopt);
}

TEST_P(SettingsRegistryTest, SysIniRecordsAreInsertedUpdatedAndRead) {
    TSystemIniRec rec;
    rec.Rec = 10;
    rec.Reserve1 = 9;
    rec.SStr = "stale";
    ASSERT_TRUE(GetSysIni(rec));
    // With no row for the record, the fields are cleared instead of keeping their old values.
    EXPECT_EQ(rec.Reserve1, 0);  // no row: cleared
    EXPECT_EQ(rec.SStr, "");

    rec.Reserve1 = 1;
    rec.Reserve5 = 5;
    rec.SStr = Utf8ToSjis("NAME=事務所");
    // The first SetSysIni inserts record 10 and the second updates it. The read then gets the last
    // Reserve1 together with the other fields.
    ASSERT_TRUE(SetSysIni(rec));
    rec.Reserve1 = 2;
    ASSERT_TRUE(SetSysIni(rec));

    TSystemIniRec back;
    back.Rec = 10;
    ASSERT_TRUE(GetSysIni(back));
    EXPECT_EQ(back.Reserve1, 2);
    EXPECT_EQ(back.Reserve5, 5);
    EXPECT_EQ(back.SStr, rec.SStr);
}

TEST_P(SettingsRegistryTest, SysIniErrorsAreReportedUnlessTheCallerOwnsTheTransaction) {
    Exec(DM().IBDatabaseDEF, {"DROP TABLE SYSTEMINI"});
    TSystemIniRec rec;
    rec.Rec = 20;
    // Each call owns its transaction here, so each failure returns false and shows one message.
    EXPECT_FALSE(GetSysIni(rec));
    EXPECT_FALSE(SetSysIni(rec));
    EXPECT_EQ(messenger_.messages().size(), 2u);
    EXPECT_FALSE(DM().IBTransactionDEF.active());

    messenger_.clear();
    DM().IBTransactionDEF.Start();
    // Inside the caller's transaction, the error is thrown, the transaction stays open and no
    // message is shown.
    EXPECT_THROW(GetSysIni(rec), EFbError);
    EXPECT_TRUE(DM().IBTransactionDEF.active());
    DM().IBTransactionDEF.Rollback();
    EXPECT_TRUE(messenger_.messages().empty());
}

TEST_P(SettingsRegistryTest, StatementFactoriesPickConnectionAndTransaction) {
    struct Case {
        const char* database;
        bool snapshot;
        FbTransaction* expected;
    };
    // Snapshot picks IBTransactionDATSS only for ACCDAT; for ACCDEF it has no effect. An unknown
    // database name goes to IBTransactionDAT.
    const Case cases[] = {
        {"ACCDEF", false, &DM().IBTransactionDEF}, {"ACCDEF", true, &DM().IBTransactionDEF},
        {"ACCDAT", false, &DM().IBTransactionDAT}, {"ACCDAT", true, &DM().IBTransactionDATSS},
        {"OTHER", false, &DM().IBTransactionDAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.database) + (c.snapshot ? " snapshot" : ""));
        for (auto make : {&NewQuery, &NewStatement}) {
            std::unique_ptr<FbStatement> st =
                make(c.database, c.snapshot, "SELECT 1 FROM RDB$DATABASE");
            ASSERT_NE(st, nullptr);
            EXPECT_EQ(&st->transaction(), c.expected);
            // Running each statement in its transaction shows that it works, not only that it
            // points there.
            c.expected->Start();
            st->Execute();
            EXPECT_TRUE(st->Fetch());
            st->Close();
            c.expected->Commit();
        }
    }
}

RENDO_INSTANTIATE_FB_PATHS(SettingsRegistryTest);

}  // namespace
}  // namespace rendo::test
