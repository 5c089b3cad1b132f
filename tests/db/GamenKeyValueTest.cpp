// The per-dialog screen values on a real system database.
#include "db/GamenKeyValue.h"

#include <gtest/gtest.h>

#include "db/SettingsRegistryFixture.h"

namespace rendo::test {
namespace {

// Each name gets the four-byte prefix, is upper-cased and cut to 40 bytes: 50 x's give 36 X's. In
// the last case, 4 + 35 bytes plus a two-byte character would be 41, so the character is dropped
// whole.
TEST(GamenKeyTest, KeyIsPrefixedUpperCasedCutAndTrimmed) {
    const std::pair<std::string, std::string> cases[] = {
        {"TDataSentakuBox.Width", "020-TDATASENTAKUBOX.WIDTH"},
        {"grid ", "020-GRID"},
        {std::string(50, 'x'), "020-" + std::string(36, 'X')},
        // "Ｂ" is 0x82 0x61: its trail byte is no lower-case letter.
        {Utf8ToSjis("ＢＯＸ"), "020-" + Utf8ToSjis("ＢＯＸ")},
        // A cut through a double-byte character leaves no half of it.
        {std::string(35, 'a') + Utf8ToSjis("値"), "020-" + std::string(35, 'A')},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(TGamenKeyValue::Key(name), key) << name;
}

class GamenKeyValueTest : public SettingsDbTest {
protected:
    // Returns before Exec when the base SetUp skipped or failed, so the table is only created on a
    // database that exists.
    void SetUp() override {
        SettingsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec(DM().IBDatabaseDEF, {SystemTable("STYLECOLOR")});
    }

    // Counts rows for every operator, so 0 means nothing at all was written.
    std::optional<std::int64_t> Rows() {
        return SelectInt(DM().IBDatabaseDEF, "SELECT COUNT(*) FROM STYLECOLOR");
    }
};

TEST_P(GamenKeyValueTest, SavedValueIsReadBackUnderTheOperatorAndKey) {
    TGamenKeyValue store(kOperator);
    EXPECT_EQ(store.FukugenValue("TDataSentakuBox.Width"), "");
    // The leading full-width blank and the trailing blank are both gone in the stored SSTR, which
    // must read back as 820.
    store.HozonValue("TDataSentakuBox.Width", Utf8ToSjis("　820 "));
    EXPECT_EQ(SelectText(DM().IBDatabaseDEF,
                         "SELECT SSTR FROM STYLECOLOR WHERE OPCODE=10001"
                         " AND STYLENAME='020-TDATASENTAKUBOX.WIDTH'"),
              "820");
    // A lower-case name reaches the same row because the key is upper-cased.
    EXPECT_EQ(TGamenKeyValue(kOperator).FukugenValue("tdatasentakubox.width"), "820");
    // Another operator has values of his own.
    EXPECT_EQ(TGamenKeyValue(kOperator + 1).FukugenValue("TDataSentakuBox.Width"), "");
    // Neither call leaves a transaction open when none was started by the caller.
    EXPECT_FALSE(DM().IBTransactionDEF.active());
    EXPECT_TRUE(messenger_.messages().empty());
}

TEST_P(GamenKeyValueTest, SecondSaveRewritesTheRowAndItsColours) {
    ExecUtf8(DM().IBDatabaseDEF,
             {"INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,NETCOLOR2,SSTR)"
              " VALUES(10001,'020-LIST',255,65280,'古い値')"});
    TGamenKeyValue store(kOperator);
    EXPECT_EQ(SjisToUtf8(store.FukugenValue("List")), "古い値");
    store.HozonValue("List", Utf8ToSjis("新しい値"));
    EXPECT_EQ(Rows(), 1);
    // The colours come back as -1, so a second save rewrites the whole row rather than only SSTR.
    EXPECT_EQ(SelectText(DM().IBDatabaseDEF,
                         "SELECT SSTR || '/' || LINECOLOR1 || '/' || NETCOLOR2 FROM STYLECOLOR"),
              "新しい値/-1/-1");
}

TEST_P(GamenKeyValueTest, LongValueIsCutTo1024BytesWithoutHalfCharacters) {
    TGamenKeyValue store(kOperator);
    // 1023 a's plus a two-byte character make 1025 bytes; a cut at 1024 would split the character,
    // so it is dropped and 1023 bytes remain.
    store.HozonValue("Long", std::string(1023, 'a') + Utf8ToSjis("値"));
    EXPECT_EQ(store.FukugenValue("Long"), std::string(1023, 'a'));
    store.HozonValue("Long", std::string(1030, 'b'));
    EXPECT_EQ(store.FukugenValue("Long"), std::string(1024, 'b'));
}

TEST_P(GamenKeyValueTest, NoOperatorOrNoNameStoresNothing) {
    // Operator 0 and an empty name are both ignored, and Rows shows no row was written by either.
    TGamenKeyValue nobody(0);
    nobody.HozonValue("Width", "1");
    EXPECT_EQ(nobody.FukugenValue("Width"), "");
    TGamenKeyValue store(kOperator);
    store.HozonValue("", "1");
    EXPECT_EQ(store.FukugenValue(""), "");
    EXPECT_EQ(Rows(), 0);
}

TEST_P(GamenKeyValueTest, FailureIsReportedOnlyInATransactionOfItsOwn) {
    Exec(DM().IBDatabaseDEF, {"DROP TABLE STYLECOLOR"});
    TGamenKeyValue store(kOperator);

    // With the table dropped, each call starts and ends its own transaction and reports once: a
    // save message, then a read message, each starting with its fixed line and a carriage return.
    store.HozonValue("Width", "1");
    EXPECT_EQ(store.FukugenValue("Width"), "");
    const std::vector<std::string> texts = messenger_.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("画面値の保存に失敗しました。\r", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("前回の画面値の取得に失敗しました。\r", 0), 0u) << texts[1];
    EXPECT_FALSE(DM().IBTransactionDEF.active());

    messenger_.clear();
    // Inside a transaction the caller started, the same failures stay silent and leave that
    // transaction open.
    DM().IBTransactionDEF.Start();
    store.HozonValue("Width", "1");
    EXPECT_EQ(store.FukugenValue("Width"), "");
    EXPECT_TRUE(messenger_.messages().empty());
    // The caller's transaction is the caller's to end.
    EXPECT_TRUE(DM().IBTransactionDEF.active());
    DM().IBTransactionDEF.Rollback();
}

// Runs every test twice, named Embedded and Server.
RENDO_INSTANTIATE_FB_PATHS(GamenKeyValueTest);

}  // namespace
}  // namespace rendo::test
