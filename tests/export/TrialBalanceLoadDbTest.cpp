// The load on the company books: the procedure's rows reach the records, a
// failure is shown and leaves no transaction behind.
#include "export/TrialBalanceLoad.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/CompanyBooks.h"
#include "db/CompanyInfo.h"
#include "db/DataModuleTestFixture.h"
#include "db/StatementFactory.h"
#include "engine/CodeSystem.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// The fixture copies a profile's company books into a temporary directory, opens the copy as the
// user database and sizes the balance and sort arrays before any load. TearDown closes the
// database and resets the code-system selector, the code system and the company info, so one
// test's books do not leak into the next.
class TrialBalanceLoadDbTest : public ::testing::Test {
protected:
    void SetUp() override { SetCodeSystemSelector(SelectCodeSystem); }
    void TearDown() override {
        test::CloseUserDatabase();
        SetCodeSystemSelector(nullptr);
        SelectCodeSystem(false);
        CompanyInfo() = {};
    }
    // A copy of the profile's books, open and read, possibly changed first.
    void Open(const std::string& profile, const std::vector<std::string>& changes = {}) {
        // Each profile gets its own copy, so the statements run by ExecBooks change only that
        // copy.
        const auto file = test::CopyCompanyBooks(profile, dir_ / profile);
        if (!changes.empty()) test::ExecBooks(file, changes);
        test::OpenUserDatabase(file);
        ASSERT_TRUE(fnGetAccInfo());
        // The arrays are sized only after the books are read, because BalanceCount depends on the
        // books (700 rows for the medical profile).
        balances_.assign(BalanceCount(), TBALANCE{});
        sorts_.assign(BalanceCount(), TQSORT{});
    }
    // Loads company-wide figures with the given tax mode and division. The other arguments are the
    // same for every test here, and cost accounting follows the company's GENKA_USE setting.
    bool Load(std::int32_t tax = 0, std::int32_t division = 0) {
        return LoadTrialBalance(balances_, sorts_, " ", " ", tax, SummaryUnit::Company, 0, 2, 0,
                                division, 0, CompanyInfo().GENKA_USE != 0);
    }
    // Runs a single-value query on the open books inside its own transaction scope and commits it
    // after the fetch. The SQL is converted from UTF-8 to Shift_JIS before it is sent.
    std::int64_t SelectInt(const std::string& sql) {
        auto st = NewQuery(kAccDat, false, Utf8ToSjis(sql));
        TxScope scope(DM().IBTransactionDAT);
        st->Execute();
        st->Fetch();
        const std::int64_t n = st->getInt64(0);
        st->Close();
        scope.Commit();
        return n;
    }
    int Accounts() const {
        int n = 0;
        // Only rows for which IsAccount holds are counted, so total lines do not add to the
        // figure.
        for (const TBALANCE& b : balances_) n += b.IsAccount() ? 1 : 0;
        return n;
    }
    // Finds the sort entry whose index points at the given balance row.
    const TQSORT& EntryOf(int record) const {
        for (const TQSORT& s : sorts_)
            if (s.index == record) return s;
        // Throws instead of returning a dummy entry, so a missing entry fails the test.
        throw std::runtime_error("no entry");
    }

    test::ScopedDbEnvironment scope_;
    test::RecordingMessenger messenger_;
    // The temporary directory that holds the copied books.
    test::FbTempDir dir_;
    std::vector<TBALANCE> balances_;
    std::vector<TQSORT> sorts_;
};

TEST_F(TrialBalanceLoadDbTest, CorporationBooks) {
    Open("corp99");
    ASSERT_TRUE(Load(1));
    EXPECT_TRUE(messenger_.messages().empty());
    // The load must leave its transaction closed; FailedStatementIsShown checks the same after a
    // failure.
    EXPECT_FALSE(DM().IBTransactionDATSS.active());
    // Every account but the sundry ones, from record 51 on, with its sub-accounts.
    const int accounts =
        SelectInt("SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1 AND GROUPM1 <> '9900'");
    EXPECT_EQ(Accounts(), accounts);
    EXPECT_TRUE(balances_[51].IsAccount());
    EXPECT_FALSE(balances_[50].IsAccount());
    int subs = 0;
    for (const TBALANCE& b : balances_)
        for (int j = 0; j < b.HOJCNT; ++j) subs += TrimWide(b.hojo[j].HCODE).empty() ? 0 : 1;
    EXPECT_EQ(subs, SelectInt("SELECT COUNT(*) FROM HOJYOMST H JOIN KAMOKUMST K ON K.KCODE = "
                              "H.KCODE WHERE H.USE = 1 AND K.USE = 1 AND K.GROUPM1 <> '9900'"));
    int profitAndLoss = 0;
    for (const TBALANCE& b : balances_) profitAndLoss += b.IsAccount() && b.BSPL == "P" ? 1 : 0;
    EXPECT_EQ(profitAndLoss, SelectInt("SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1 AND "
                                       "GROUPM1 <> '9900' AND BSPL = 'P'"));
    // The total lines of the books, line 29 hidden after the load.
    EXPECT_EQ(SjisToUtf8(balances_[11].GROUPM1), "1900");
    // A hidden total line stays in the array; only its sort entry carries kHiddenKey.
    EXPECT_EQ(EntryOf(29).key, kHiddenKey);

    // A second load replaces the first instead of adding to it.
    const TBALANCE cash = balances_[51];
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(balances_[51].KCODE, cash.KCODE);
    // Slot 16 holds the year-end running balance, so a second load that added to the first would
    // show a doubled figure here.
    EXPECT_EQ(balances_[51].runningSlots[16], cash.runningSlots[16]);
    EXPECT_EQ(balances_[51].KAISIZAN, cash.KAISIZAN);
}

TEST_F(TrialBalanceLoadDbTest, DepartmentGroupAddsItsDepartments) {
    Open("corp99");
    // Running balance at the year end of every account, by user code.
    auto load = [&](SummaryUnit unit, const std::string& bcode) {
        EXPECT_TRUE(LoadTrialBalance(balances_, sorts_, "", bcode, 1, unit, 0, 2, 0, 0, 0,
                                     CompanyInfo().GENKA_USE != 0));
        std::map<std::string, Money> closing;
        for (const TBALANCE& b : balances_)
            if (b.IsAccount()) closing[b.USERCODE] = b.runningSlots[16];
        return closing;
    };
    // Group G1 is expected to add exactly departments 01 and 03, so each account's year-end
    // balance in the group is their sum.
    const auto first = load(SummaryUnit::Department, "01"),
               second = load(SummaryUnit::Department, "03"),
               group = load(SummaryUnit::DepartmentGroup, "G1");
    EXPECT_TRUE(messenger_.messages().empty());
    ASSERT_FALSE(group.empty());
    int moved = 0;
    for (const auto& [code, z] : group) {
        EXPECT_EQ(z, first.at(code) + second.at(code)) << code;
        // This counts accounts where both departments have figures, so the sum is not met
        // trivially by one side being zero.
        moved += first.at(code) != 0 && second.at(code) != 0 ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

TEST_F(TrialBalanceLoadDbTest, MedicalBooks) {
    Open("medical");
    ASSERT_EQ(BalanceCount(), 700);
    ASSERT_TRUE(Load(0, 16));
    EXPECT_TRUE(messenger_.messages().empty());
    // In the medical books the accounts start at record 61 instead of 51.
    EXPECT_FALSE(balances_[60].IsAccount());
    EXPECT_TRUE(balances_[61].IsAccount());
    EXPECT_EQ(Accounts(), SelectInt("SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1 AND "
                                    "GROUPM1 <> '9900'"));
    // Facilities of divisions 8 and 4, none of division 2.
    EXPECT_NE(EntryOf(26).key, kHiddenKey);
    EXPECT_NE(EntryOf(28).key, kHiddenKey);
    EXPECT_EQ(EntryOf(30).key, kHiddenKey);
    EXPECT_NE(EntryOf(32).key, kHiddenKey);
}

TEST_F(TrialBalanceLoadDbTest, FailedStatementIsShown) {
    // Dropping the trial-balance procedure makes the load's statement fail.
    Open("corp99", {"DROP PROCEDURE SP_SISANHYO"});
    EXPECT_FALSE(Load());
    EXPECT_FALSE(DM().IBTransactionDATSS.active());
    ASSERT_EQ(messenger_.messages().size(), 1u);
    // rfind at position 0 checks that the message begins with the load's caption followed by CRLF.
    EXPECT_EQ(messenger_.messages()[0].text.rfind("試算表読込\r\n", 0), 0u);
    // No account row is filled when the procedure fails.
    EXPECT_EQ(Accounts(), 0);
    // What was read before the failure stays.
    EXPECT_EQ(SjisToUtf8(balances_[11].GROUPM1), "1900");
}

TEST_F(TrialBalanceLoadDbTest, TotalNames) {
    Open("corp99");
    const auto profit = LookupTotalName("7300", 0);
    ASSERT_TRUE(profit);
    EXPECT_EQ(SjisToUtf8(profit->PLUSNAME), "経常利益");
    EXPECT_EQ(SjisToUtf8(profit->MINUSNAME), "経常損失");
    EXPECT_EQ(profit->MODIFY, 1);
    // An unknown line code gives an empty result instead of throwing.
    EXPECT_FALSE(LookupTotalName("0001", 0));
    EXPECT_FALSE(DM().IBTransactionDATSS.active());

    const PeriodContext context = CompanyPeriodContext(StatementFactsOf(CompanyInfo()));
    EXPECT_EQ(context.dataKind, DataKind::Corporation);
    EXPECT_EQ(context.yearEndSlot, 15);
    EXPECT_EQ(context.retainedEarningsCode, CompanyInfo().retainedEarnings.KCODE);
    ASSERT_TRUE(context.totalName);
    EXPECT_TRUE(context.totalName("7300", 0));
}

}  // namespace
}  // namespace rendo
