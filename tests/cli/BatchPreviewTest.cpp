// --preview, --check and --changes on the demo books: what the link file
// would carry, its self-check and what it changes, shown by the same
// functions as the wizard's last page; the link file stays as a plain run
// writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/BatchFixture.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Reuses the fixture's copy of the demo books for each case and adds helpers that always act as
// operator 10 on one data slot.
class BatchPreviewTest : public BatchRoadTest {
protected:
    // For example, Args("0001", "--check") gives "--operator 10 --data
    // <root>/norvel/vadadorozor/data/0001 --check", so every run names its books by folder and
    // never by list row.
    static std::string Args(const std::string& slot, const std::string& more) {
        return "--operator 10 --data " + data(slot) + " " + more;
    }

    // Hands the slot's full data path to the shared helper; the cases below put 1000 yen on
    // account 101, which unbalances the opening figures and shows up as a change of that account.
    static void AddToOpening(const std::string& slot, const std::string& userCode, int yen) {
        test::AddToOpening(data(slot), userCode, yen);
    }

    // Counts newline characters, so "a\nb\n" gives 2 and a last line without a newline is not
    // counted.
    static int Lines(const std::string& text) {
        int n = 0;
        for (char c : text) n += c == '\n';
        return n;
    }
};

TEST_F(BatchPreviewTest, PreviewPrintsTheRowsAndWritesNothing) {
    // --out is given, yet nothing may appear under docs: --preview only prints.
    const RunResult tsv = Run("Kanri10", Args("0001", "--preview --out look.xml"));
    ASSERT_EQ(tsv.status, 0) << tsv.output;
    EXPECT_FALSE(fs::exists(docs() / "look.xml"));
    EXPECT_EQ(
        tsv.output.rfind("区分\t科目コード\t補助コード\t名称\t期首残高\t借方\t貸方\t期末残高\n", 0),
        0u)
        << tsv.output.substr(0, 200);
    // 売掛金 and its first sub-account as docs/link-file.md shows them.
    EXPECT_NE(tsv.output.find("\n科目\t122\t\t売掛金\t"), std::string::npos);
    // Some row's last column, the closing balance by the header above, holds this figure.
    EXPECT_NE(tsv.output.find("\t293622070\n"), std::string::npos);
    EXPECT_NE(tsv.output.find("\n補助\t122\t001\t株式会社青葉商会\t"), std::string::npos);
    EXPECT_NE(tsv.output.find("\n合計\t"), std::string::npos);

    // The CSV is the same rows in Shift_JIS with CR LF.
    const fs::path csvFile = root_->path() / "look.csv";
    // Built by hand rather than through Run, because Run merges standard error into the output;
    // here only standard output goes to the file, so the CSV bytes carry no messages.
    const std::string cmd =
        "ORVANE_COMMON_APPDATA=" + root_->str() + " ORVANE_DOCUMENTS=" + docs().string() +
        " ORVANE_REGISTRY=" + root_->str() + "/registry.ini XDG_RUNTIME_DIR=" + root_->str() +
        "/run ORVANE_PASSWORD=Kanri10 " + std::string(RENDO_BIN_DIR) + "/orvane-rendo-batch " +
        Args("0001", "--preview --format csv") + " >" + csvFile.string() +
        " 2>/dev/null </dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string csv = ReadFileBytes(csvFile);
    // The expected text is converted first, so the comparison is byte for byte against the
    // Shift_JIS file.
    EXPECT_EQ(csv.rfind(Utf8ToSjis("区分,科目コード,"), 0), 0u);
    EXPECT_NE(csv.find(Utf8ToSjis("\r\n科目,122,,売掛金,")), std::string::npos);
    int crlf = 0;
    // Steps past each match by 2, so every CR LF pair counts once.
    for (std::size_t at = 0; (at = csv.find("\r\n", at)) != std::string::npos; at += 2) ++crlf;
    // Equal counts mean the CSV has as many lines as the TSV, each ended by CR LF.
    EXPECT_EQ(crlf, Lines(tsv.output)) << "one CSV line per TSV line";
}

TEST_F(BatchPreviewTest, CheckExitsThreeOnlyWhenAFigureDoesNotAddUp) {
    const RunResult clean = Run("Kanri10", Args("0001", "--check"));
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("検算: 異常はありません。"), std::string::npos) << clean.output;

    // From here the opening balances no longer add up, and only that changes.
    AddToOpening("0001", "101", 1000);
    const RunResult broken = Run("Kanri10", Args("0001", "--check --out checked.xml"));
    // Exit 3 marks a failed check, apart from the 2 that refusals return.
    EXPECT_EQ(broken.status, 3) << broken.output;
    EXPECT_NE(broken.output.find("検算: 期首残高の貸借が一致しません。"), std::string::npos)
        << broken.output;
    // Even with --out, --check writes nothing.
    EXPECT_FALSE(fs::exists(docs() / "checked.xml"));

    // A plain run still writes, after saying what the check found.
    const RunResult written = Run("Kanri10", Args("0001", "--out checked.xml"));
    EXPECT_EQ(written.status, 0) << written.output;
    EXPECT_NE(written.output.find("書き出す金額の検算で問題が見つかりました。"), std::string::npos)
        << written.output;
    EXPECT_TRUE(fs::exists(docs() / "checked.xml"));
}

TEST_F(BatchPreviewTest, ChangesAgainstTheFileItReplaces) {
    // The plain run writes the file that the --changes runs compare against.
    ASSERT_EQ(Run("Kanri10", Args("0001", "--out link.xml")).status, 0);
    const std::string before = ReadFileBytes(docs() / "link.xml");

    const RunResult same = Run("Kanri10", Args("0001", "--changes --out link.xml"));
    ASSERT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find("前回の中間ファイルと同じ内容です。"), std::string::npos)
        << same.output;
    // With nothing changed, the file stays byte for byte as before.
    EXPECT_EQ(ReadFileBytes(docs() / "link.xml"), before);

    AddToOpening("0001", "101", 1000);
    const RunResult changed = Run("Kanri10", Args("0001", "--changes --out link.xml"));
    ASSERT_EQ(changed.status, 0) << changed.output;
    // 1,102,610 plus the 1,000 added to account 101 gives 1,103,610, and the difference is printed
    // with separators.
    EXPECT_NE(changed.output.find("変更 101 現金: 1,102,610 → 1,103,610 (差額 1,000)"),
              std::string::npos)
        << changed.output;
    // Unlike --preview and --check, --changes still writes the new file.
    EXPECT_NE(ReadFileBytes(docs() / "link.xml"), before);

    // Another company's file is named before it is written over.
    const RunResult other = Run("Kanri10", Args("0002", "--out link.xml"));
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_NE(other.output.find("上書きする中間ファイルは別の会社のものです。"), std::string::npos)
        << other.output;
}

}  // namespace
}  // namespace rendo
