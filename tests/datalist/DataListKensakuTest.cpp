// The search-conditions dialog without its window: what a stored record
// shows, what OK makes of the fields, and what OK refuses.
#include "datalist/DataListKensaku.h"

#include <gtest/gtest.h>

#include "DataListFixture.h"
#include "db/DataModule.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

TEST(KensakuKindTest, AStoredPairReadsBackAsItsItem) {
    struct Case {
        int kindCondition, codeType, item;  // as stored
    };
    // Kind condition 1 gives item 1 and 3 gives item 4, whatever the code type. Kind 2 picks by
    // code type (1, 2, 3 and 4 give items 2, 3, 5 and 6), and any other pair gives 0, which is no
    // choice.
    const Case cases[] = {
        {1, 1, 1}, {1, 4, 1}, {1, 0, 1},  // a corporation whatever the code kind
        {3, 1, 4}, {3, 2, 4},             // a medical corporation likewise
        {2, 1, 2}, {2, 2, 3}, {2, 3, 5}, {2, 4, 6},   {2, 0, 0},
        {2, 5, 0}, {0, 0, 0}, {4, 1, 0}, {-13, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KensakuKindItem(c.kindCondition, c.codeType), c.item)
            << c.kindCondition << "," << c.codeType;
    // Every item's own pair comes back as that item.
    for (std::size_t i = 0; i < KensakuKinds().size(); ++i)
        EXPECT_EQ(
            KensakuKindItem(DataKindNumber(KensakuKinds()[i].dataKind), KensakuKinds()[i].codeType),
            static_cast<int>(i) + 1);
}

class DataListKensakuTest : public test::DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        // Replaces the empty template with the demo books, which hold the operators and list rows
        // these tests read.
        UseSystemDatabase(test::DemoSystemDatabase());
    }
    static std::vector<TProductVersion> Versions() {
        // Two product versions, each a version string with its SJIS name; the dialog lists the
        // names and stores the string.
        return {{"7.0", Utf8ToSjis("１５版")}, {"8.0", Utf8ToSjis("１６版")}};
    }
};

TEST_F(DataListKensakuTest, TheDropDownsOfferTheGroupsOperatorsAndTheVersions) {
    TDataListKensakuController c(ReadKensakuOperators(10000), Versions());
    // Each drop-down starts with the no-choice entry, and operators appear as code:name for the
    // group asked; group 20000 has none.
    EXPECT_EQ(c.TantoItems(), (std::vector<std::string>{"選択なし", "10:管理者", "20:山田　花子"}));
    EXPECT_EQ(c.VersionItems(), (std::vector<std::string>{"選択なし", "１５版", "１６版"}));
    EXPECT_EQ(c.KindItems(),
              (std::vector<std::string>{"選択なし", "法人", "個人(一般)", "個人(不動産)",
                                        "医療法人", "個人(クリニック)", "個人(農業)"}));
    EXPECT_TRUE(ReadKensakuOperators(20000).empty());
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataListKensakuTest, ConditionsChosenInTheFieldsAreStoredAndShownAgain) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(rec));
    rec.sortKey = 3;
    rec.descending = true;
    rec.spare1 = "x";
    rec.verMode = 2;

    TDataListKensakuController c(ReadKensakuOperators(10000), Versions());
    // A record that was just read and cleared opens with every field at no choice.
    EXPECT_EQ(c.Open(rec), KensakuFields{});
    KensakuFields f;
    // Item 6 is stored as the pair DATATYPE 2 and CODETYPE 4, following the table above.
    f.kind = 6;  // 個人(農業)
    f.code = "a0";
    f.name = "みなと";
    f.tanto = 2;    // 20:山田　花子
    f.version = 2;  // １６版
    f.inUse = true;
    ASSERT_TRUE(c.Ok(f).close);
    // Ok rewrites the condition columns and clears spare1 and verMode, which were set above to "x"
    // and 2. It keeps the operator, the list type and the sort.
    const TDataKensakuRec& made = c.Record();
    EXPECT_EQ(made.DATATYPE, 2);
    EXPECT_EQ(made.CODETYPE, 4);
    EXPECT_EQ(made.DATACODE, "a0");
    EXPECT_EQ(made.DATANAME, Utf8ToSjis("みなと"));
    EXPECT_EQ(made.TANTO, 20);
    EXPECT_EQ(made.DATAVER, "8.0");
    EXPECT_EQ(made.SEIHINNAME, Utf8ToSjis("１６版"));
    EXPECT_EQ(made.JYOKENUSE, 1);
    EXPECT_EQ(made.verMode, 0);
    EXPECT_EQ(made.spare1, "");
    // The list's own part of the record stays.
    EXPECT_EQ(made.operatorCode, 100000010);
    EXPECT_EQ(made.listType, kKensakuShared);
    EXPECT_EQ(made.sortKey, 3);
    EXPECT_TRUE(made.descending);
    ASSERT_TRUE(UpdateRecord(made));

    TDataKensakuRec back = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(back));
    TDataListKensakuController again(ReadKensakuOperators(10000), Versions());
    // Opening the stored record again gives back exactly the fields that were entered.
    EXPECT_EQ(again.Open(back), f);
    EXPECT_TRUE(messages_.texts().empty());

    // "選択なし" everywhere clears the conditions.
    ASSERT_TRUE(again.Ok(KensakuFields{}).close);
    EXPECT_EQ(again.Record().DATATYPE, 0);
    EXPECT_EQ(again.Record().CODETYPE, 0);
    EXPECT_EQ(again.Record().TANTO, 0);
    EXPECT_EQ(again.Record().DATAVER, "");
    EXPECT_EQ(again.Record().SEIHINNAME, "");
    EXPECT_EQ(again.Record().JYOKENUSE, 0);
}

TEST_F(DataListKensakuTest, AStoredOperatorOrVersionNoLongerListedShowsNoChoice) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    // Operator 30 and version "9.0" are in neither list, so they open as no choice; the pair 1,4
    // still reads as item 1.
    rec.TANTO = 30;
    rec.DATAVER = "9.0";
    rec.SEIHINNAME = Utf8ToSjis("１７版");
    rec.DATATYPE = 1;
    rec.CODETYPE = 4;
    TDataListKensakuController c(ReadKensakuOperators(10000), Versions());
    const KensakuFields f = c.Open(rec);
    EXPECT_EQ(f.tanto, 0);
    EXPECT_EQ(f.version, 0);
    EXPECT_EQ(f.kind, 1);  // 法人
}

TEST_F(DataListKensakuTest, OkRefusesWhatTheStoredConditionsCannotHold) {
    struct Case {
        const char* code;
        const char* name;
        const char* refusal;  // nullptr: accepted and stored
        KensakuField focus;
    };
    // The name limit is counted in SJIS bytes: twenty double-byte characters (40 bytes) pass, and
    // twenty-one fail. Forty single bytes pass, and forty-one fail.
    const std::string twenty = "株式会社みなと物産東京支店経理部第一課あ";
    const std::string twentyOne = twenty + "い";
    const std::string kana = "ｶﾌﾞｼｷｶﾞｲｼｬﾐﾅﾄﾌﾞｯｻﾝ";  // 18 single bytes
    const std::string forty = kana + std::string(22, '1');
    const std::string fortyOne = forty + "1";
    // A double-byte character that would end one byte past the limit.
    const std::string straddling = kana + std::string(21, '1') + "あ";
    const Case cases[] = {
        {"A-01", "", nullptr, KensakuField::None},
        {"", twenty.c_str(), nullptr, KensakuField::None},
        {"", forty.c_str(), nullptr, KensakuField::None},
        {"", "なに?", nullptr, KensakuField::None},
        {"ｱ01", "", kKensakuCodeRefused, KensakuField::Code},
        {"Ａ01", "", kKensakuCodeRefused, KensakuField::Code},
        {"", twentyOne.c_str(), kKensakuNameTooLong, KensakuField::Name},
        {"", fortyOne.c_str(), kKensakuNameTooLong, KensakuField::Name},
        {"", straddling.c_str(), kKensakuNameTooLong, KensakuField::Name},
        {"", "①商事", kKensakuNameUnusable, KensakuField::Name},
        {"", "髙橋商店", kKensakuNameUnusable, KensakuField::Name},
        {"", "みなと😀", kKensakuNameUnusable, KensakuField::Name},
    };
    TDataListKensakuController c(ReadKensakuOperators(10000), Versions());
    TDataKensakuRec stored = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(stored));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + "/" + k.name);
        messages_.clear();
        // Each case opens a cleared record, so a DATATYPE of 0 after a refusal shows that nothing
        // from the fields was taken.
        c.Open(ClearedKensakuRec(kKensakuShared));
        KensakuFields f;
        f.code = k.code;
        f.name = k.name;
        f.kind = 1;
        const KensakuOkAnswer answer = c.Ok(f);
        // The focus names the field the dialog should return to, or None when the answer closes
        // it.
        EXPECT_EQ(answer.focus, k.focus);
        if (k.refusal) {
            EXPECT_FALSE(answer.close);
            EXPECT_EQ(messages_.texts(), std::vector<std::string>{k.refusal});
            EXPECT_EQ(c.Record().DATATYPE, 0);  // nothing taken
            continue;
        }
        ASSERT_TRUE(answer.close);
        EXPECT_TRUE(messages_.texts().empty());
        // What is accepted fits the columns.
        ASSERT_TRUE(UpdateRecord(c.Record()));
        TDataKensakuRec back = ClearedKensakuRec(kKensakuShared);
        ASSERT_TRUE(SelectRecord(back));
        EXPECT_EQ(SjisToUtf8(back.DATANAME), k.name);
        EXPECT_EQ(back.DATACODE, k.code);
    }
}

// Stored conditions that do not fit are reported by the write that owns its
// transaction; within the caller's the caller decides, and its transaction
// is left alone.
TEST_F(DataListKensakuTest, AFailedWriteIsReportedOnlyInItsOwnTransaction) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(rec));
    // 41 bytes is more than the accepted name can hold, so the write fails.
    rec.DATANAME = std::string(41, 'x');
    EXPECT_FALSE(UpdateRecord(rec));
    EXPECT_TRUE(messages_.shown("検索条件レコードの更新に失敗しました。"));

    messages_.clear();
    TDM& dm = DM();
    // With the caller's transaction already running, the failure shows no message and leaves the
    // transaction active for the caller, which rolls it back here.
    dm.IBTransactionDEF.Start();
    EXPECT_FALSE(UpdateRecord(rec));
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_TRUE(dm.IBTransactionDEF.active());
    dm.IBTransactionDEF.Rollback();
}

}  // namespace
}  // namespace rendo
