/*
 * Checks that fnGetAccInfo reads each company profile's basic settings into CompanyInfo and
 * derives the special accounts and names from them. It also checks that settings the program
 * cannot handle are refused with one detailed message, and that no transaction is left open either
 * way. Each test copies the books into its own temporary folder and opens them as the user
 * database. TearDown closes that database and clears CompanyInfo and the code-system selector. A
 * separate plain test checks the names and refusals of GetCodeTypeName on its own.
 */
#include "db/CompanyInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/CompanyBooks.h"
#include "db/DataModuleTestFixture.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

using test::CopyCompanyBooks;
using test::ExecBooks;

// One company data set of the books, open in the data module. Parameterised
// like the other database tests (embedded only: the books are made by the
// embedded engine), which also runs it after the plain suites, which expect
// the data module never to have opened a user database.
class CompanyInfoTest : public ::testing::TestWithParam<test::FbPath> {
protected:
    // CompanyInfo starts empty, and the selector records every medical flag it is called with, so
    // a test can count the calls each read makes.
    void SetUp() override {
        CompanyInfo() = {};
        SetCodeSystemSelector([this](bool medical) { selected_.push_back(medical); });
    }
    void TearDown() override {
        // The user database is closed here too, so a test that stops on a failed assertion still
        // leaves it detached.
        test::CloseUserDatabase();
        SetCodeSystemSelector(nullptr);
        CompanyInfo() = {};
    }
    std::filesystem::path Books(const std::string& profile) {
        return CopyCompanyBooks(profile, dir_ / profile);
    }
    void Open(const std::filesystem::path& file) { test::OpenUserDatabase(file); }
    // Returns the last message text, or an empty string when there is none; it is streamed into
    // failed assertions as the reason.
    std::string MessageText() const {
        return messenger_.messages().empty() ? "" : messenger_.messages().back().text;
    }

    test::ScopedDbEnvironment scope_;
    test::RecordingMessenger messenger_;
    test::FbTempDir dir_;
    std::vector<bool> selected_;
};

// Fields read from the books are in Shift_JIS, so they are converted before being compared with
// UTF-8 literals.
std::string U(const std::string& sjis) {
    return SjisToUtf8(sjis);
}

TEST_P(CompanyInfoTest, ReadsEveryProfile) {
    struct Case {
        const char* profile;
        const char* shougou;
        DataKind dataKind;
        const char* dataKindName;
        int sime;
        int yearEndSlot;
        int monthsToYearEnd;
        int taxdefuh;
        bool medical;
        int kamokuDigits;
    };
    // Only the short profile has year-end slot 7 and 5 months to it, where the others have 15 and
    // 11, and only it expects zKISHU to be zero. Only the medical profile expects 4 account-code
    // digits and a selector call with true.
    const Case cases[] = {
        {"corp99", "株式会社オルヴァン商事", DataKind::Corporation, "法人", 99, 15, 11, 1, false,
         3},
        {"corp20", "株式会社みなと精工", DataKind::Corporation, "法人", 20, 15, 11, 0, false, 3},
        {"short", "株式会社ひかりテック", DataKind::Corporation, "法人", 99, 7, 5, 1, false, 3},
        {"medical", "医療法人社団 青葉会", DataKind::MedicalCorporation, "医療法人", 99, 15, 11, 0,
         true, 4},
        {"individual", "山田商店", DataKind::Individual, "個人", 99, 15, 11, 0, false, 3},
    };
    // One record for all of them, as in a session that opens one after another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        selected_.clear();
        Open(Books(c.profile));
        ASSERT_TRUE(fnGetAccInfo()) << MessageText();
        EXPECT_TRUE(messenger_.messages().empty());
        // Each read ends its own transaction on the user database, whether it succeeds or fails.
        EXPECT_FALSE(DM().IBTransactionDAT.active());
        const CompanyInfoRec& info = CompanyInfo();
        EXPECT_EQ(U(info.SHOUGOU), c.shougou);
        EXPECT_EQ(info.DATATYPE, c.dataKind);
        EXPECT_EQ(info.dataKindName, c.dataKindName);
        EXPECT_EQ(info.codeKindName, c.dataKind == DataKind::Individual ? "一般" : "");
        EXPECT_EQ(info.SIME, c.sime);
        EXPECT_EQ(info.yearEndSlot, c.yearEndSlot);
        EXPECT_EQ(info.monthsToYearEnd, c.monthsToYearEnd);
        EXPECT_EQ(info.inputStartSlot, 0);
        EXPECT_EQ(info.monthsToInputStart, 0);
        EXPECT_EQ(info.TAXDEFUH, c.taxdefuh);
        EXPECT_EQ(info.KURIKOSI1, c.taxdefuh);
        EXPECT_EQ(info.isMedical, c.medical);
        // Exactly one selector call is expected per read, with the profile's medical flag.
        EXPECT_EQ(selected_, std::vector<bool>{c.medical});
        EXPECT_EQ(info.kamokuCodeDigits, c.kamokuDigits);
        EXPECT_EQ(U(info.kobetuGenkaName), "個別原価");
        EXPECT_EQ(info.teiritu200, 1);
        EXPECT_EQ(info.MAJOR, 8);
        EXPECT_EQ(info.OLD_TAX_RATE[1], 8);
        EXPECT_EQ(info.NEW_TAX_RATE[1], 10);
        EXPECT_EQ(info.zKISHU == 0, std::string(c.profile) == "short");

        // The special accounts, and the lookups they are made of.
        EXPECT_FALSE(info.cash.KCODE.empty());
        // The cash user code must agree with a fresh lookup of its account code.
        EXPECT_EQ(GetUserCode(info.cash.KCODE), info.cash.USERCODE);
        // Which special accounts are filled depends on the kind: individuals get capital and
        // drawings but no retained earnings, and only medical books get salaries and retirement
        // benefits.
        EXPECT_EQ(info.retainedEarnings.KCODE.empty(), c.dataKind == DataKind::Individual);
        if (c.dataKind == DataKind::Corporation) {
            EXPECT_FALSE(info.notesReceivable.KCODE.empty());
        }
        EXPECT_EQ(info.capital.KCODE.empty(), c.dataKind != DataKind::Individual);
        EXPECT_EQ(info.drawings.KCODE.empty(), c.dataKind != DataKind::Individual);
        EXPECT_EQ(info.salaries.KCODE.empty(), !c.medical);
        EXPECT_EQ(info.retirementBenefits.KCODE.empty(), !c.medical);
        if (c.medical) {
            EXPECT_EQ(info.retainedEarnings, SetSystemCode("前期繰越利益"));
        }
        // fumeiUserCode is empty exactly when FUMEI_KCODE is empty; otherwise it equals the lookup
        // of that code.
        EXPECT_EQ(info.fumeiUserCode.empty(), info.FUMEI_KCODE.empty());
        EXPECT_EQ(info.fumeiUserCode, GetUserCode(info.FUMEI_KCODE));

        EXPECT_EQ(info.totalNames[0], fnGetAccTotalName("5880", "PLUSNAME"));
        // The database is closed before the next profile opens its own copy, because the same data
        // module and CompanyInfo serve every case.
        test::CloseUserDatabase();
    }
}

TEST_P(CompanyInfoTest, TotalNameLookup) {
    Open(Books("corp99"));
    EXPECT_FALSE(fnGetAccTotalName("5880", "PLUSNAME").empty());
    // An unknown total code gives an empty string and no message.
    EXPECT_EQ(fnGetAccTotalName("0000", "PLUSNAME"), "");
    EXPECT_TRUE(messenger_.messages().empty());
    // Only a plain column name enters the statement.
    EXPECT_EQ(fnGetAccTotalName("5880", "PLUSNAME FROM ACCDEF1 --"), "");
    // The refused column name also yields a failure message, which is found by substring.
    EXPECT_NE(MessageText().find("集計名称の取得に失敗しました。"), std::string::npos);
    // A blank or unknown account code looks up to an empty user code.
    EXPECT_EQ(GetUserCode("  "), "");
    EXPECT_EQ(GetUserCode("NOSUCH"), "");
}

TEST_P(CompanyInfoTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* change;
        const char* detail;
    };
    const Case cases[] = {
        {"DELETE FROM ACCDEF1", "基本設定(ACCDEF1)のレコードが見つかりませんでした。"},
        {"UPDATE ACCDEF1 SET DATATYPE = 2, CODETYPE = 5",
         "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)"},
        {"UPDATE ACCDEF1 SET DATATYPE = 1, CODETYPE = 2",
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)"},
        {"UPDATE ACCDEF1 SET DATATYPE = 4",
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=4)"},
    };
    // Each case gets a fresh copy in its own numbered folder, so no case's change carries into the
    // next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const auto file = CopyCompanyBooks("corp99", dir_ / ("bad" + std::to_string(n++)));
        ExecBooks(file, {c.change});
        Open(file);
        // Messages from earlier cases are cleared, so exactly one message is expected from this
        // read.
        messenger_.clear();
        EXPECT_FALSE(fnGetAccInfo());
        EXPECT_FALSE(DM().IBTransactionDAT.active());
        ASSERT_EQ(messenger_.messages().size(), 1u);
        EXPECT_EQ(MessageText(),
                  std::string("基本情報の取得に失敗しました。\r\r\r[詳細情報]\r") + c.detail);
        test::CloseUserDatabase();
    }
}

TEST_P(CompanyInfoTest, DatabaseErrorIsReportedAndEndsTheTransaction) {
    const auto file = Books("corp99");
    // Dropping ACCVERSION makes the read fail with a database error rather than a refusal of the
    // settings.
    ExecBooks(file, {"DROP TABLE ACCVERSION"});
    Open(file);
    EXPECT_FALSE(fnGetAccInfo());
    EXPECT_FALSE(DM().IBTransactionDAT.active());
    // The error is written to ErrFbAccess.log in the scope's log folder and names the failing
    // method.
    const std::string log = test::ReadFileBytes(scope_.logFolder() / "ErrFbAccess.log");
    EXPECT_NE(log.find("TDM.fnGetAccInfo"), std::string::npos);
    ASSERT_FALSE(messenger_.messages().empty());
    // rfind from position 0 works as a starts-with check on the last message.
    EXPECT_EQ(messenger_.messages().back().text.rfind("基本情報の取得に失敗しました。", 0), 0u);
}

TEST_P(CompanyInfoTest, OptionalColumnsOfOlderData) {
    const auto file = Books("corp99");
    ExecBooks(file, {"ALTER TABLE ACCDEF1 DROP KESSAN_KIKAN, DROP SDAI_HASUU3, DROP KURIKOSI1, "
                     "DROP KURIKOSI2, DROP GENKA_HWORD6",
                     "UPDATE ACCDEF1 SET TAXDEFUH = 1"});
    Open(file);
    // Values planted before the read show which missing columns keep their old value
    // (KESSAN_KIKAN, GENKA_HWORD[5]) and which are reset (SDAI_HASUU3 to 0).
    CompanyInfo().KESSAN_KIKAN = 77;
    CompanyInfo().SDAI_HASUU3 = 5;
    CompanyInfo().GENKA_HWORD[5] = "x";
    ASSERT_TRUE(fnGetAccInfo()) << MessageText();
    EXPECT_EQ(CompanyInfo().KESSAN_KIKAN, 77);
    EXPECT_EQ(CompanyInfo().CASHFLOW_KIKAN2, 16);
    EXPECT_EQ(CompanyInfo().SDAI_HASUU3, 0);
    // Both KURIKOSI fields take the value TAXDEFUH was set to above, which is 1.
    EXPECT_EQ(CompanyInfo().KURIKOSI1, 1);
    EXPECT_EQ(CompanyInfo().KURIKOSI2, 1);
    EXPECT_EQ(CompanyInfo().GENKA_HWORD[5], "x");
}

// Only the embedded engine is used, and each instance is named by FbInstanceName.
INSTANTIATE_TEST_SUITE_P(Books, CompanyInfoTest, ::testing::Values(test::FbPath::Embedded),
                         test::FbInstanceName);

TEST(CompanyKindNames, Names) {
    struct Case {
        int dataKind, codeType;  // as the books store them
        bool combined;
        std::optional<std::string> name;  // nullopt: refused
        const char* refusal = "";
    };
    // The combined flag changes a name: data kind 1 with code 1 gives an empty name without it and
    // 法人 with it. CodeType 2 is refused as a data-type case under kind 1 but as a code-type case
    // under kind 3. The refusal texts are the same details that RefusesWhatItCannotRead expects.
    const Case cases[] = {
        {1, 1, false, ""},
        {1, 1, true, "法人"},
        {2, 3, true, "個人／クリニック"},
        {2, 1, false, "一般"},
        {2, 2, false, "不動産"},
        {2, 4, true, "個人／農業"},
        {3, 1, true, "医療法人"},
        {2, 5, false, std::nullopt,
         "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)"},
        {1, 2, true, std::nullopt,
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)"},
        {3, 2, false, std::nullopt,
         "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"},
        {0, 1, true, std::nullopt,
         "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dataKind) + "/" + std::to_string(c.codeType));
        if (c.name) {
            EXPECT_EQ(GetCodeTypeName(DataKindOf(c.dataKind), c.codeType, c.combined), *c.name);
        } else {
            try {
                GetCodeTypeName(DataKindOf(c.dataKind), c.codeType, c.combined);
                // This marks the case as failed when a name comes back where a std::runtime_error
                // was expected.
                ADD_FAILURE() << "not refused";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.refusal);
            }
        }
    }
}

}  // namespace
}  // namespace rendo
