// The statement export on the company books, checked against balances
// summed straight from the journal and the opening balances.
#include "export/UtiwakesyoDataExport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/CompanyBooks.h"
#include "db/CompanyInfo.h"
#include "db/DataModuleTestFixture.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "db/FbValues.h"
#include "engine/CodeSystem.h"
#include "env/ProductInfo.h"
#include "export/DataExportError.h"
#include "export/UtiwakesyoDataMake.h"
#include "export/XmlSaveDoc.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// The text of one exported sub-account as read back from the link file. The amount stays as the
// file's string, which is empty for zero.
struct ExportedSub {
    std::string code, name, amount;
};
// One exported account with its sub-accounts in document order.
struct ExportedAccount {
    std::string code, name, amount;
    std::vector<ExportedSub> subs;
};

// Closings in yen, from the journal: own-direction sums per account and per
// (account, sub-account code).
struct JournalFigures {
    // Keyed by user code, in whole yen, with contra kinds negated.
    std::map<std::string, long long> accounts;
    // Keyed by user code and trimmed sub-account code. The blank code collects the rows that have
    // no sub-account.
    std::map<std::pair<std::string, std::string>, long long> subs;
    // The account kind (TAISHAKU) per user code, used to decide the sign and which side counts as
    // credit.
    std::map<std::string, int> kinds;
};

// Rounds ten-thousandths of a yen half away from zero. Integer division truncates toward zero, so
// the added half does the rounding: 15000 gives (15000+5000)/10000 = 2, -15000 gives -2 and 4000
// gives 0.
long long WholeYen(std::int64_t tenThousandths) {
    const std::int64_t half = tenThousandths < 0 ? -5000 : 5000;
    return (tenThousandths + half) / 10000;
}

// Zero is expected as an empty string, as the export writes it.
std::string Text(long long yen) {
    return yen == 0 ? "" : std::to_string(yen);
}

// endNo: the last journal month number (TUKINO) of the span. Corporations'
// retained earnings take what balances the sheet: their own balance plus the
// span's profit.
JournalFigures FromJournal(const fs::path& file, int tax, int endNo, bool balanceRetained) {
    // With tax 1, amounts are taken net of consumption tax. The tax part of entries with ZEIKBN 1
    // or 2 is subtracted and booked instead on the ACCDEF2 account named 仮受消費税 (ZEIKBN 1) or 仮払消費税
    // (ZEIKBN 2).
    const std::string t = std::to_string(tax), e = std::to_string(endNo);
    // R gathers four kinds of row: undeleted journal rows up to month endNo, the split-off tax
    // rows, the opening balances from KISYUZAN and a zero row per account. The opening balances
    // have side 0, and the zero rows keep accounts without entries in the result. An amount counts
    // positive when its side being 1 matches the account kind being 1 or 4, and negative
    // otherwise; side 0 always counts positive.
    const std::string sql =
        "WITH R AS (SELECT W.KCODE, W.HCODE, W.TAISHAKU, W.KINGAKU - IIF(" + t +
        " = 1 AND W.ZEIKBN IN (1, 2), W.ZEIGAKU, 0) AS AMT FROM SIWAKE W "
        "WHERE W.DELFLG = 0 AND W.TUKINO <= " +
        e +
        " UNION ALL SELECT A.KCODE, '', W.TAISHAKU, W.ZEIGAKU FROM SIWAKE W JOIN ACCDEF2 A "
        "ON A.KNAME = IIF(W.ZEIKBN = 1, '仮受消費税', '仮払消費税') WHERE " +
        t + " = 1 AND W.DELFLG = 0 AND W.ZEIKBN IN (1, 2) AND W.ZEIGAKU <> 0 AND W.TUKINO <= " + e +
        " UNION ALL SELECT Z.KCODE, Z.HCODE, 0, Z.KAISIZAN FROM KISYUZAN Z"
        " UNION ALL SELECT K.KCODE, '', 0, 0 FROM KAMOKUMST K) "
        "SELECT K.USERCODE, R.HCODE, K.TAISHAKU, K.GROUPM2, K.BSPL, "
        "SUM(IIF(R.TAISHAKU = 0, R.AMT, IIF((R.TAISHAKU = 1) = (K.TAISHAKU IN (1, 4)), R.AMT, "
        "-R.AMT))) FROM R JOIN KAMOKUMST K ON K.KCODE = R.KCODE "
        "WHERE K.USE = 1 AND K.GROUPM1 <> '9900' "
        "GROUP BY K.USERCODE, R.HCODE, K.TAISHAKU, K.GROUPM2, K.BSPL";
    FbAttachment db;
    db.Open(file.string(), test::FbTestLogin());
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db, tr, Utf8ToSjis(sql));
    st.Execute();
    std::map<std::string, std::int64_t> accounts;
    std::map<std::pair<std::string, std::string>, std::int64_t> subs;
    JournalFigures f;
    std::int64_t retained = 0, profit = 0;
    std::string retainedCode;
    while (st.Fetch()) {
        const std::string code = st.getText(0);
        const int kind = st.getInt32(2);
        const std::int64_t own = st.getMoney(5);
        f.kinds[code] = kind;
        accounts[code] += own;
        subs[{code, TrimWide(st.getText(1))}] += own;
        // Kinds 2 and 3 carry credit balances, so their own-direction sum already faces the credit
        // side, while the other kinds are negated.
        const std::int64_t credit = (kind == 2 || kind == 3) ? own : -own;
        // The GROUPM2 3340 account sums into retained, and P accounts into profit. If several
        // accounts share 3340, all of them add to retained, but only the last code seen receives
        // the total.
        if (st.getText(3) == "3340") {
            retained += credit;
            retainedCode = code;
        } else if (TrimTrailingBlanks(st.getText(4)) == "P") {
            profit += credit;
        }
    }
    tr.Commit();
    db.Close();
    // For corporations, the retained-earnings account is replaced by its own credit balance plus
    // the span's profit. Medical books pass false and keep the account's own figure.
    if (balanceRetained && !retainedCode.empty()) accounts[retainedCode] = retained + profit;
    // The link file writes contra kinds reversed.
    for (auto& [code, own] : accounts) {
        const int kind = f.kinds[code];
        // Contra kinds 2 and 4 are negated before rounding, so an own-direction 150 yen on kind 2
        // is expected as -150.
        f.accounts[code] = WholeYen(kind == 2 || kind == 4 ? -own : own);
    }
    for (auto& [key, own] : subs) {
        const int kind = f.kinds[key.first];
        f.subs[key] = WholeYen(kind == 2 || kind == 4 ? -own : own);
    }
    return f;
}

// The fixture points the application-data and registry locations into the temporary directory
// through environment variables and gives each Open a fresh copy of the books. Product info, the
// code-system selector and company info are reset around each test.
class UtiwakesyoDataExportTest : public ::testing::Test {
protected:
    UtiwakesyoDataExportTest()
        : appData_("ORVANE_COMMON_APPDATA", (dir_ / "appdata").string()),
          registry_("ORVANE_REGISTRY", (dir_ / "registry.ini").string()) {}
    void SetUp() override {
        ProductInfo() = TAppInfoRec{};
        SetCodeSystemSelector(SelectCodeSystem);
    }
    void TearDown() override {
        test::CloseUserDatabase();
        SetCodeSystemSelector(nullptr);
        SelectCodeSystem(false);
        CompanyInfo() = {};
        ProductInfo() = TAppInfoRec{};
    }

    fs::path Open(const std::string& profile, const std::vector<std::string>& changes = {}) {
        const fs::path file =
            test::CopyCompanyBooks(profile, dir_ / ("books" + std::to_string(n_++)));
        if (!changes.empty()) test::ExecBooks(file, changes);
        test::CloseUserDatabase();
        test::OpenUserDatabase(file);
        // EXPECT instead of ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(fnGetAccInfo());
        return file;
    }

    // The exporter as the wizard fills it for the open data set.
    std::unique_ptr<TUtiwakesyoDataExport> Exporter(int endCell, int tax,
                                                    const fs::path& link = {}) {
        const CompanyInfoRec& c = CompanyInfo();
        auto exp = std::make_unique<TUtiwakesyoDataExport>(
            1, link.empty() ? (dir_ / "link.xml").string() : link.string());
        exp->tradeName = c.SHOUGOU;
        exp->yearStart = c.KISHU;
        exp->yearEnd = c.KIMATU;
        exp->period = SlotPeriod::OfYear(c.inputStartSlot, c.yearEndSlot);
        // Only the end cell varies; the start slot and year-end slot come from the company info.
        exp->period.endCell = endCell;
        // Dereferenced without a check, so tax must be a number TaxModeOfNumber accepts (0 or 1 in
        // these tests).
        exp->taxMode = *TaxModeOfNumber(tax);
        exp->statement = StatementFactsOf(c);
        exp->dataKind = c.DATATYPE;
        exp->codeType = c.CODETYPE;
        return exp;
    }

    // The run of the wizard's finish: header, DATA, then the save; an export
    // error ends it before the save. Returns the error code, 0 when saved.
    static int RunExport(TUtiwakesyoDataExport& exp) {
        TXmlSaveDoc doc;
        try {
            exp.WriteSystemHeader(doc);
            exp.WriteBasicSection(doc);
            exp.WriteData(doc);
            // The save comes only after every section has been written, so an exception from
            // WriteData leaves any earlier link file as it was.
            doc.SaveToFile(exp.linkFilePath);
            return 0;
        } catch (const EDataExportError& e) {
            return e.Code();
        }
    }

    // The DATA section of a run, checking the Count numbering on the way.
    static std::vector<ExportedAccount> Export(TUtiwakesyoDataExport& exp) {
        TXmlSaveDoc doc;
        exp.WriteSystemHeader(doc);
        exp.WriteBasicSection(doc);
        exp.WriteData(doc);
        // The saved bytes are parsed as UTF-8.
        const std::string bytes = doc.SaveToString();
        pugi::xml_document xml;
        EXPECT_TRUE(
            xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8));
        std::vector<ExportedAccount> accounts;
        for (pugi::xml_node a : xml.child("REPORT").child("DATA").children()) {
            EXPECT_STREQ(a.name(), "KANJYOKAMOKU");
            // Count must run 1, 2, 3 in document order, for accounts and, restarting for each
            // account, for its sub-accounts.
            EXPECT_EQ(a.attribute("Count").as_int(), static_cast<int>(accounts.size()) + 1);
            ExportedAccount acc{a.child_value("KANJYOKAMOKU_CODE"),
                                a.child_value("KANJYOKAMOKU_NAME"),
                                a.child_value("KANJYOKAMOKU_ZANDAKA"),
                                {}};
            for (pugi::xml_node s : a.children("HOJYOKAMOKU")) {
                EXPECT_EQ(s.attribute("Count").as_int(), static_cast<int>(acc.subs.size()) + 1);
                acc.subs.push_back({s.child_value("HOJYOKAMOKU_CODE"),
                                    s.child_value("HOJYOKAMOKU_NAME"),
                                    s.child_value("HOJYOKAMOKU_ZANDAKA")});
            }
            accounts.push_back(std::move(acc));
        }
        return accounts;
    }

    // Every account of the books once, each amount as the journal has it.
    static void ExpectJournal(const std::vector<ExportedAccount>& exported,
                              const JournalFigures& journal, std::size_t accountsInBooks) {
        EXPECT_EQ(exported.size(), accountsInBooks);
        std::map<std::string, int> seen;
        int withSubs = 0;
        for (const ExportedAccount& a : exported) {
            SCOPED_TRACE(a.code);
            // Each user code may appear only once.
            EXPECT_EQ(++seen[a.code], 1);
            EXPECT_FALSE(a.name.empty());
            const auto it = journal.accounts.find(a.code);
            // Accounts absent from the journal figures are expected blank, as Text(0).
            EXPECT_EQ(a.amount, Text(it == journal.accounts.end() ? 0 : it->second));
            withSubs += a.subs.empty() ? 0 : 1;
            long long subTotal = 0;
            for (const ExportedSub& s : a.subs) {
                const auto sub = journal.subs.find({a.code, TrimWide(s.code)});
                const long long yen = sub == journal.subs.end() ? 0 : sub->second;
                EXPECT_EQ(s.amount, Text(yen)) << s.code;
                subTotal += yen;
            }
            if (!a.subs.empty()) {
                // An account with sub-accounts must show exactly the sum of their amounts.
                EXPECT_EQ(Text(subTotal), a.amount);
            }
        }
        // At least one account must have sub-accounts, so the sub-account checks really ran.
        EXPECT_GT(withSubs, 0);
    }

    // Opens its own attachment and read-committed transaction on the file, apart from the user
    // database the exporter uses. It returns the first column of the first row.
    std::int64_t Count(const fs::path& file, const std::string& sql) {
        FbAttachment db;
        db.Open(file.string(), test::FbTestLogin());
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, Utf8ToSjis(sql));
        st.Execute();
        st.Fetch();
        const std::int64_t n = st.getInt64(0);
        st.Close();
        tr.Commit();
        db.Close();
        return n;
    }
    // Uses the same filter as the journal query: used accounts outside group 9900.
    std::size_t AccountsInBooks(const fs::path& file) {
        return static_cast<std::size_t>(
            Count(file, "SELECT COUNT(*) FROM KAMOKUMST WHERE USE = 1 AND GROUPM1 <> '9900'"));
    }

    test::FbTempDir dir_;
    test::ScopedEnv appData_;
    test::ScopedEnv registry_;
    test::ScopedDbEnvironment scope_;
    test::RecordingMessenger messenger_;
    int n_ = 0;
};

TEST_F(UtiwakesyoDataExportTest, Corporation99AgainstTheJournal) {
    struct Case {
        int endSlot, tax, endNo;
    };
    // The full year in both tax modes, and a span ending with the second
    // quarter's settlement.
    const Case cases[] = {{15, 1, 16}, {15, 0, 16}, {7, 1, 8}, {5, 0, 6}};
    const fs::path file = Open("corp99");
    for (const Case& c : cases) {
        SCOPED_TRACE("end " + std::to_string(c.endSlot) + " tax " + std::to_string(c.tax));
        auto exp = Exporter(c.endSlot, c.tax);
        // The journal figures are summed again for each case, because the span and tax mode
        // change.
        ExpectJournal(Export(*exp), FromJournal(file, c.tax, c.endNo, true), AccountsInBooks(file));
        EXPECT_TRUE(messenger_.messages().empty());
    }
}

TEST_F(UtiwakesyoDataExportTest, ClosingDay20) {
    const fs::path file = Open("corp20");
    // The same full-year checks hold for books whose SIME is 20.
    ASSERT_EQ(CompanyInfo().SIME, 20);
    auto exp = Exporter(15, 0);
    ExpectJournal(Export(*exp), FromJournal(file, 0, 16, true), AccountsInBooks(file));
}

TEST_F(UtiwakesyoDataExportTest, ShortFirstYearRunsToTheYearEndSettlement) {
    const fs::path file = Open("short");
    const int last = CompanyInfo().yearEndSlot;
    ASSERT_LT(last, 15);
    // Without the year-end settlement the figures would differ.
    ASSERT_GT(Count(file, "SELECT COUNT(*) FROM SIWAKE WHERE DELFLG = 0 AND TUKINO = 16"), 0);
    auto exp = Exporter(last, 1);
    // The export runs to the company's last slot, yet the journal is summed through month 16. The
    // year-end settlement is therefore expected in the exported figures.
    ExpectJournal(Export(*exp), FromJournal(file, 1, 16, true), AccountsInBooks(file));
}

TEST_F(UtiwakesyoDataExportTest, MedicalCorporation) {
    const fs::path file = Open("medical");
    ASSERT_TRUE(CompanyInfo().isMedical);
    auto exp = Exporter(15, 0);
    // Medical books pass false, so retained earnings are not topped up with the profit.
    ExpectJournal(Export(*exp), FromJournal(file, 0, 16, false), AccountsInBooks(file));
}

TEST_F(UtiwakesyoDataExportTest, NamesAreTrimmedAndMustNotBeEmpty) {
    struct Case {
        const char* change;
        int code;
        const char* detail;  // with the account's user code in place of %s
    };
    // Code 0 means the export succeeds and the name padded with full-width blanks comes out
    // trimmed. Codes 2 and 3 are an empty account name and an empty sub-account name, which stop
    // the export.
    const Case cases[] = {
        {"UPDATE KAMOKUMST SET KNAME = '　売掛金　' WHERE KNAME = '売掛金'", 0, ""},
        {"UPDATE KAMOKUMST SET KNAME = '　　' WHERE KNAME = '売掛金'", 2, "科目ｺｰﾄﾞ:%s"},
        {"UPDATE HOJYOMST SET HNAME = ' 　' WHERE HCODE = '001' AND KCODE = (SELECT KCODE FROM "
         "KAMOKUMST WHERE KNAME = '売掛金')",
         3, "科目ｺｰﾄﾞ:%s-001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const fs::path file = Open("corp99", {c.change});
        // The changed account is found by a name that still contains 売掛金 or consists only of
        // full-width blanks, so the lookup works after every change. CAST to INTEGER gives the
        // user code as it appears in the error detail.
        const std::string code = std::to_string(
            Count(file,
                  "SELECT CAST(USERCODE AS INTEGER) FROM KAMOKUMST WHERE KCODE = (SELECT KCODE "
                  "FROM HOJYOMST WHERE HCODE = '001' AND KCODE IN (SELECT KCODE FROM KAMOKUMST) "
                  "AND KCODE = (SELECT MIN(K.KCODE) FROM KAMOKUMST K WHERE K.KNAME LIKE '%売掛金%'"
                  " OR K.KNAME NOT SIMILAR TO '%[^　]%')) "));
        auto exp = Exporter(15, 1);
        if (c.code == 0) {
            bool found = false;
            for (const ExportedAccount& a : Export(*exp))
                found = found || (a.code == code && a.name == Utf8ToSjis("売掛金"));
            EXPECT_TRUE(found);
            continue;
        }
        // Only the header and DATA are written; the error is expected from WriteData.
        try {
            TXmlSaveDoc doc;
            exp->WriteSystemHeader(doc);
            exp->WriteData(doc);
            ADD_FAILURE() << "no error";
        } catch (const EDataExportError& e) {
            EXPECT_EQ(e.Code(), c.code);
            std::string detail = c.detail;
            // The user code replaces %s in the case's detail text.
            detail.replace(detail.find("%s"), 2, code);
            EXPECT_EQ(e.Detail(), detail);
            EXPECT_EQ(e.Message(), c.code == 2 ? "空の科目名が設定されています。"
                                               : "空の補助名が設定されています。");
        }
    }
}

TEST_F(UtiwakesyoDataExportTest, FailedRunLeavesTheLinkFileAlone) {
    const fs::path link = dir_ / "out" / "link.xml";
    fs::create_directories(link.parent_path());
    // An existing link file with known contents, used to see whether a failed run overwrites it.
    test::WriteFileBytes(link, "old");

    // A load that fails: shown, then code 1 and no file.
    Open("corp99", {"DROP PROCEDURE SP_SISANHYO"});
    {
        auto exp = Exporter(15, 1, link);
        try {
            TXmlSaveDoc doc;
            exp->WriteSystemHeader(doc);
            exp->WriteData(doc);
            ADD_FAILURE() << "no error";
        } catch (const EDataExportError& e) {
            // A load failure comes out as code 1 with no detail, after the load's own message has
            // been shown once.
            EXPECT_EQ(e.Code(), 1);
            EXPECT_EQ(e.Message(), "科目の集計処理に失敗しました。");
            EXPECT_EQ(e.Detail(), "");
        }
        ASSERT_EQ(messenger_.messages().size(), 1u);
        EXPECT_EQ(messenger_.messages()[0].text.rfind("試算表読込", 0), 0u);
        // RunExport gives the same code and throws before the save, so the old file stays.
        EXPECT_EQ(RunExport(*exp), 1);
    }
    // An empty name stops the run half-way through DATA.
    Open("corp99", {"UPDATE KAMOKUMST SET KNAME = '　' WHERE KNAME = '売掛金'"});
    EXPECT_EQ(RunExport(*Exporter(15, 1, link)), 2);
    EXPECT_EQ(test::ReadFileBytes(link), "old");
    // The directory holds only the old file, so no temporary or partial file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(link.parent_path()), fs::directory_iterator()),
              1);

    // A good run replaces it.
    Open("corp99");
    EXPECT_EQ(RunExport(*Exporter(15, 1, link)), 0);
    // The old contents give way to a document whose first account carries Count 1.
    EXPECT_NE(test::ReadFileBytes(link).find("<KANJYOKAMOKU Count=\"1\">"), std::string::npos);
}

TEST(ZandakaText, WholeYenWithContraKindsReversed) {
    struct Case {
        Money closing;
        std::int32_t kind;
        const char* text;
    };
    // The raw values show rounding to whole yen: 15000 gives 2, and 4000 rounds to 0 and so gives
    // an empty text. Kind 0 is written as it stands, and contra kinds flip the sign.
    const Case cases[] = {
        {150 * kYen, kCredit, "150"}, {150 * kYen, kCreditContra, "-150"},
        {150 * kYen, kDebit, "150"},  {-150 * kYen, kDebitContra, "150"},
        {-7 * kYen, kDebit, "-7"},    {0, kDebit, ""},
        {0, kCreditContra, ""},       {1234567890123 * kYen, 0, "1234567890123"},
        {4000, kDebit, ""},           {15000, kDebit, "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZandakaText(c.closing, c.kind), c.text) << c.closing;
}

}  // namespace
}  // namespace rendo
