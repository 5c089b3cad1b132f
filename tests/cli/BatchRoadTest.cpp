// The batch program end to end on demo books made by the books' generator.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/BatchFixture.h"
#include "db/DataInfomationFile.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Status 0 and the message alone are not enough; the file is also opened and checked as XML.
TEST_F(BatchRoadTest, WritesTheLinkFileOfTheDemoCorporation) {
    const RunResult r = Run("Kanri10", "--operator 10 --data " + data("0001") + " --out link.xml");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("中間ファイルが作成されました。"), std::string::npos) << r.output;

    const fs::path file = docs() / "link.xml";
    ASSERT_TRUE(fs::exists(file));
    const std::string bytes = ReadFileBytes(file);
    // rfind with position 0 only tests a prefix: a Shift_JIS declaration, then CR LF, then the
    // root element.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT>", 0), 0u);
    // xmllint with --noout prints nothing and returns 0 only when the file parses.
    EXPECT_EQ(std::system(("xmllint --noout " + file.string()).c_str()), 0);
    // Without --link-kind the file carries 1 here; the LinkKind case shows 3 when one is given.
    EXPECT_EQ(Xpath(file, "string(//SYSTEM/FUNCTIONID)"), "1");
    EXPECT_EQ(Xpath(file, "string(//BASIC/KOMONSAKINAME)"), "株式会社オルヴァン商事");

    // Every account of the books is in the file, each once.
    const std::string count = Xpath(file, "count(//DATA/KANJYOKAMOKU)");
    // The number of accounts must match the number of code elements under them.
    const std::string codes = Xpath(file, "count(//DATA/KANJYOKAMOKU/KANJYOKAMOKU_CODE)");
    EXPECT_EQ(count, codes);
    EXPECT_GT(std::stoi(count), 100);

    // The data set was given back free.
    const std::string info = SjisToUtf8(ReadFileBytes(fs::path(data("0001")) / "qxacc.ini"));
    EXPECT_NE(info.find("STATUS=1\r\n"), std::string::npos) << info;
}

TEST_F(BatchRoadTest, LinkKindReachesTheFileAndTheResultLine) {
    // An absolute --out is used as given, not placed under docs.
    const std::string out = (docs() / "kind.xml").string();
    const RunResult r =
        Run("Kanri10", "--operator 10 --data " + data("0002") + " --link-kind 3 --out " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    // The middle field of the result line is the link kind given on the command line.
    EXPECT_NE(r.output.find("RESULT 0 3 0\n"), std::string::npos) << r.output;
    EXPECT_EQ(Xpath(out, "string(//SYSTEM/FUNCTIONID)"), "3");
}

TEST_F(BatchRoadTest, RefusesWithoutWritingAFile) {
    struct Case {
        const char* what;
        const char* password;
        std::string args;
        const char* message;
    };
    // Each case must end with status 2, print its message and write no file; the last few cases
    // are option clashes caught before any books are opened.
    const Case cases[] = {
        {"individual", "Kanri10", "--operator 10 --data " + data("0005"),
         "法人・医療法人以外のデータは連動できません。"},
        {"version 7", "Kanri10", "--operator 10 --data " + data("0006"),
         "このプログラムで処理できるデータバージョンに達していません。"},
        {"no right", "Tanto20", "--operator 20 --data " + data("0003"),
         "このデータを扱う権限がありません。"},
        {"wrong password", "nope", "--operator 10 --data " + data("0001"),
         "コードまたはパスワードが違います。"},
        {"missing folder", "Kanri10", "--operator 10 --data " + data("0099"),
         "このフォルダには財務データがありません。"},
        {"individual by row", "Kanri10", "--operator 10 --rec 5",
         "法人・医療法人以外のデータは連動できません。"},
        {"blank row", "Kanri10", "--operator 10 --rec 13",
         "このフォルダには財務データがありません。"},
        {"row not in the list", "Kanri10", "--operator 10 --rec 999",
         "データリストに No 999 のデータはありません。"},
        {"data and rec", "Kanri10", "--operator 10 --data " + data("0001") + " --rec 1",
         "--data and --rec exclude each other"},
        {"neither data nor rec", "Kanri10", "--operator 10", "--data or --rec is required"},
        {"list with rec", "Kanri10", "--operator 10 --list --rec 1",
         "--list takes neither --data nor --rec"},
        {"sort without list", "Kanri10", "--operator 10 --rec 1 --sort code",
         "--sort and --desc go with --list"},
        {"unknown sort key", "Kanri10", "--operator 10 --list --sort size",
         "--sort takes no, code, name, year, period, folder or version"},
        {"format without preview", "Kanri10",
         "--operator 10 --data " + data("0001") + " --format csv", "--format goes with --preview"},
        {"unknown format", "Kanri10",
         "--operator 10 --data " + data("0001") + " --preview --format xls",
         "--format takes tsv or csv"},
        {"check with list", "Kanri10", "--operator 10 --list --check",
         "--preview, --check and --changes go with a link run"},
    };
    // Every case gets --out refused.xml, so the missing file shows that nothing was written even
    // where --out is valid.
    for (const auto& c : cases) {
        const RunResult r = Run(c.password, c.args + " --out refused.xml");
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_FALSE(fs::exists(docs() / "refused.xml")) << c.what;
        // Kanri10 is the right password for most cases, so it must not show up in any message,
        // including usage errors.
        EXPECT_EQ(r.output.find("Kanri10"), std::string::npos) << "password leaked: " << c.what;
    }
}

// The cells of each line of --list.
std::vector<std::vector<std::string>> ListRows(const std::string& output) {
    // Splits each line at every tab and keeps empty cells: "1\t\tA" gives {"1", "", "A"}, and an
    // empty line gives one empty cell.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

// No of a parent row, "+" + name for a member of a merged data set.
std::vector<std::string> RowKeys(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> keys;
    // at() throws on a row shorter than three cells, so a malformed line fails the test and is
    // never misread.
    for (const auto& r : rows) keys.push_back(r.at(0).empty() ? "+" + r.at(2) : r.at(0));
    return keys;
}

// The cells of the parent row with this No.
const std::vector<std::string>& RowOf(const std::vector<std::vector<std::string>>& rows,
                                      const std::string& no) {
    // The first row whose No matches wins; if none matches, the exception makes gtest fail the
    // case.
    for (const auto& r : rows)
        if (r.at(0) == no) return r;
    throw std::runtime_error("no row " + no);
}

TEST_F(BatchRoadTest, ListShowsTheDataSetsTheWizardCanLink) {
    const RunResult r = Run("Kanri10", "--operator 10 --list");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto rows = ListRows(r.output);
    // Eight cells on every line prove that no name or path split a row or shifted its columns.
    for (const auto& row : rows) ASSERT_EQ(row.size(), 8u) << r.output;
    // Nos 5, 6 and 13, which the refusal cases show to be individual, version 7 and blank, are
    // absent; the two rows with an empty No come right after row 8.
    const std::vector<std::string> expected = {
        "1", "2", "3", "4", "7", "8", "+01 みなと物産株式会社", "+02 みなと運輸株式会社",
        "9", "11"};
    EXPECT_EQ(RowKeys(rows), expected) << r.output;

    const auto& first = rows.at(0);
    EXPECT_EQ(first[2], "株式会社オルヴァン商事");
    // The period cell holds " 期" and the range cell holds "～", so the exact dates never enter the
    // test.
    EXPECT_NE(first[3].find(" 期"), std::string::npos) << first[3];
    EXPECT_NE(first[4].find("～"), std::string::npos) << first[4];
    // A local folder is shown relative to the data root, and its last column is empty, whereas
    // slot 9 shows 共有.
    EXPECT_EQ(first[5], "~/0001");
    EXPECT_EQ(first[7], "");
    EXPECT_EQ(RowOf(rows, "9")[7], "共有") << "slot 9 is kept on the shared server";
}

// A list name is whatever another program stored: its line breaks and tabs
// must neither split a row nor shift its columns.
TEST_F(BatchRoadTest, ListKeepsEveryRowOnOneLineOfItsColumns) {
    // Puts CR LF, TAB and DEL into both name columns of row 1 through the database engine, the way
    // another program could store them.
    ExecSystem(
        "UPDATE DATALIST SET ENTTEXT = 'A' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'B' || "
        "ASCII_CHAR(9) || 'C' || ASCII_CHAR(127), SHOUGOU = 'X' || ASCII_CHAR(10) || 'Y' "
        "WHERE REC = 1;");
    const RunResult r = Run("Kanri10", "--operator 10 --list");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto rows = ListRows(r.output);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 8u) << r.output;
    const std::string name = RowOf(rows, "1").at(2);
    EXPECT_EQ(name.find_first_of("\r\n\t\x7F"), std::string::npos) << name;
    // Each control character turns into one space: "A\r\nB\tC\x7F" gives "A  B C " and "X\nY"
    // gives "X Y". Either column may be the one shown.
    EXPECT_TRUE(name == "A  B C " || name == "X Y") << name;
}

TEST_F(BatchRoadTest, ListFollowsTheSortKeyAndDirection) {
    struct Case {
        const char* args;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"--sort no --desc",
         {"11", "9", "8", "+01 みなと物産株式会社", "+02 みなと運輸株式会社", "7", "4", "3", "2",
          "1"}},
        // The shared drive's path sorts before the system data folder.
        {"--sort folder",
         {"9", "1", "2", "3", "4", "7", "8", "+01 みなと物産株式会社", "+02 みなと運輸株式会社",
          "11"}},
        // Codes 0001 0002 0003 0101 0008 A011 G100 S001 by No.
        {"--sort code",
         {"1", "2", "3", "7", "4", "11", "8", "+01 みなと物産株式会社", "+02 みなと運輸株式会社",
          "9"}},
    };
    // In every order the two unnumbered rows come right after row 8 and keep their own order, even
    // with --desc.
    for (const auto& c : cases) {
        const RunResult r = Run("Kanri10", std::string("--operator 10 --list ") + c.args);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.output;
        EXPECT_EQ(RowKeys(ListRows(r.output)), c.keys) << c.args << "\n" << r.output;
    }
}

TEST_F(BatchRoadTest, ListKeepsTheOrderTheOperatorLastChose) {
    ASSERT_EQ(Run("Kanri10", "--operator 10 --list --sort code --desc").status, 0);
    const RunResult again = Run("Kanri10", "--operator 10 --list");
    ASSERT_EQ(again.status, 0) << again.output;
    // The same order as --sort code --desc, now given with no --sort at all, so the choice was
    // kept from the run before.
    EXPECT_EQ(RowKeys(ListRows(again.output)),
              (std::vector<std::string>{"9", "8", "+01 みなと物産株式会社",
                                        "+02 みなと運輸株式会社", "11", "4", "7", "3", "2", "1"}))
        << again.output;
    // Each operator keeps an order of their own.
    const RunResult other = Run("Tanto20", "--operator 20 --list");
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_EQ(RowKeys(ListRows(other.output)).front(), "1") << other.output;
    // Puts operator 10 back to ordering by No.
    ASSERT_EQ(Run("Kanri10", "--operator 10 --list --sort no").status, 0);
}

// Selecting row 1 by --rec and folder 0001 by --data must give byte-identical files.
TEST_F(BatchRoadTest, RecWritesTheSameFileAsItsFolder) {
    const RunResult byFolder =
        Run("Kanri10", "--operator 10 --data " + data("0001") + " --out folder.xml");
    ASSERT_EQ(byFolder.status, 0) << byFolder.output;
    const RunResult byRec = Run("Kanri10", "--operator 10 --rec 1 --out rec.xml");
    ASSERT_EQ(byRec.status, 0) << byRec.output;
    const std::string a = ReadFileBytes(docs() / "folder.xml");
    // Ensures two empty files cannot pass as equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFileBytes(docs() / "rec.xml"));
}

// Slot 9 lives on the shared drive: with the operator's automatic switch on,
// the run fetches it into its slot, links it and stores it back.
TEST_F(BatchRoadTest, ASharedDataSetIsFetchedLinkedAndStoredBack) {
    const fs::path server = root_->path() / "norvel/share/vadadorozor/sv0001";
    const fs::path local = data("0009");
    // A list run first makes the operator's settings row exist, so the UPDATE below has a row to
    // change.
    ASSERT_EQ(Run("Kanri10", "--operator 10 --list").status, 0);  // the operator's settings row
    // Sets bit 1 of RESERVE4 and leaves the other bits as they are.
    ExecSystem("UPDATE SYSDEF SET RESERVE4 = BIN_OR(RESERVE4, 1) WHERE OPCODE = 100000010;");
    // The destructor clears the bit again (BIN_AND with -2 keeps every other bit) even when an
    // ASSERT leaves the test early.
    struct AutoShareOff {
        ~AutoShareOff() {
            ExecSystem(
                "UPDATE SYSDEF SET RESERVE4 = BIN_AND(RESERVE4, -2) WHERE OPCODE = 100000010;");
        }
    } restore;

    const RunResult r = Run("Kanri10", "--operator 10 --rec 9 --out shared.xml");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Xpath(docs() / "shared.xml", "string(//BASIC/KOMONSAKINAME)"),
              "株式会社しおさい商会");

    // Both copies are back home and free, and they are the same books.
    for (const fs::path& folder : {server, local}) {
        TDataInfomationRec info;
        ASSERT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder.string()), info)) << folder;
        EXPECT_EQ(info.shareStatus, kShareStatusHome) << folder;
        EXPECT_EQ(info.status, kDataStatusFree) << folder;
    }
    // After the store back, the two database files are byte-identical.
    EXPECT_EQ(ReadFileBytes(local / "qxacc.fdb"), ReadFileBytes(server / "qxacc.fdb"));
    // The list shows the row as kept on the server again.
    const RunResult list = Run("Kanri10", "--operator 10 --list");
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(RowOf(ListRows(list.output), "9").at(7), "共有") << list.output;

    // Without the switch, the selection is sent back to.
    ExecSystem("UPDATE SYSDEF SET RESERVE4 = BIN_AND(RESERVE4, -2) WHERE OPCODE = 100000010;");
    const RunResult off = Run("Kanri10", "--operator 10 --rec 9 --out off.xml");
    EXPECT_EQ(off.status, 2) << off.output;
    EXPECT_NE(off.output.find("このデータは共有取得が行われていません。"), std::string::npos)
        << off.output;
    EXPECT_FALSE(fs::exists(docs() / "off.xml"));
}

TEST_F(BatchRoadTest, RefusesAPasswordArgument) {
    // The environment password is empty, so only the argument could carry one; it is refused with
    // status 2 before any login.
    const RunResult r = Run("", "--operator 10 --password Kanri10 --data " + data("0001"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("never taken from the command line"), std::string::npos);
}

}  // namespace
}  // namespace rendo
