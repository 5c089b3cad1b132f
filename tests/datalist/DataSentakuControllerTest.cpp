// The data selection without its window, on the demo books.
#include "datalist/DataSentakuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "db/SettingsRegistrySysDef.h"

namespace rendo {
namespace {

// The key=value parameters that Open parses. The test with the outdated row passes only the first
// four.
const std::vector<std::string> kWizardParams = {"SyoriType=3", "JyokenSet=1",    "DataType=-13",
                                                "CodeType=0",  "DataVerMajor=8", "FormStyle=2"};

// Runs against the demo books, with their system database and its folder as the system folder.
class SentakuControllerTest : public test::DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        UseSystemDatabase(test::DemoSystemDatabase());
        AppEnvironment().systemFolder = test::DemoSystemDatabase().parent_path().string();
        // As the logon reads them: the operator's settings row exists.
        ASSERT_TRUE(fnGetSysDef());
        // A set data folder makes Open mark that data set's row as current, so clearing it keeps
        // the tests independent.
        AppEnvironment().dataFolder.clear();
    }

    // The codes of the parent rows, in the order shown.
    static std::vector<std::string> ParentCodes(const TDataSentakuController& c) {
        std::vector<std::string> codes;
        for (int i = 0; i < c.RowCount(); ++i)
            if (!c.IsChild(i)) codes.push_back(c.Row(i).DATACODE);
        return codes;
    }
    // Returns -1 when no parent row has the code.
    static int RowOfCode(const TDataSentakuController& c, const std::string& code) {
        for (int i = 0; i < c.RowCount(); ++i)
            if (c.Row(i).DATACODE == code && !c.IsChild(i)) return i;
        return -1;
    }
    static std::string CurrentCode(const TDataSentakuController& c) {
        // "(none)" stands in for a negative current index, so a comparison reports it instead of
        // reading a row.
        return c.Current() < 0 ? "(none)" : c.Row(c.Current()).DATACODE;
    }
};

TEST_F(SentakuControllerTest, AHeaderSortsByItsColumnAndTheSameOneFlipsIt) {
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    // Opening with no saved sort gives column 0 ascending, marked "▲".
    EXPECT_EQ(c.SortColumn(), 0);
    EXPECT_EQ(c.HeaderText(SentakuColumn::No), "No▲");
    c.SetCurrent(RowOfCode(c, "0003"));

    // Sorting by code keeps "0003" current; the current row follows its record, not its position.
    ASSERT_TRUE(c.ClickHeader(1));
    std::vector<std::string> codes = ParentCodes(c);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << ::testing::PrintToString(codes);
    EXPECT_EQ(c.HeaderText(SentakuColumn::Code), "コード▲");
    EXPECT_EQ(c.HeaderText(SentakuColumn::No), "No");
    EXPECT_EQ(CurrentCode(c), "0003") << "the current row stays current";

    ASSERT_TRUE(c.ClickHeader(1));
    EXPECT_TRUE(c.Descending());
    codes = ParentCodes(c);
    EXPECT_TRUE(std::is_sorted(codes.rbegin(), codes.rend())) << ::testing::PrintToString(codes);
    EXPECT_EQ(c.HeaderText(SentakuColumn::Code), "コード▼");
    EXPECT_EQ(CurrentCode(c), "0003");

    // Another column starts ascending again.
    ASSERT_TRUE(c.ClickHeader(3));
    EXPECT_FALSE(c.Descending());
    EXPECT_EQ(c.HeaderText(SentakuColumn::Nendo), "会計年度▲");
    // Index 7 is the mark column, as Cells()[7] shows below. Clicking it is refused and leaves the
    // sort on column 3.
    EXPECT_FALSE(c.ClickHeader(7));
    EXPECT_EQ(c.SortColumn(), 3);

    // Members stay right after their merged parent in every order.
    for (int i = 0; i < c.RowCount(); ++i)
        if (c.IsChild(i)) {
            ASSERT_GT(i, 0);
            EXPECT_EQ(c.Row(i - 1).REC, c.Row(i).REC);
            // A child's No cell is empty, as in SentakuCellTexts for child rows.
            EXPECT_EQ(c.Cells(i)[0], "");
        }
}

struct SearchCase {
    const char* what;
    const char* startCode;
    // The delay is measured from the previous key. The first delay is measured from the last
    // reset.
    std::vector<std::pair<char, int>> keys;  // key, ms after the previous key
    const char* foundCode;                   // after the timer ran
};

TEST_F(SentakuControllerTest, TypedCodesFindTheNextRowAndStartOverAfterTheTimer) {
    const SearchCase cases[] = {
        {"two keys within the interval", "0001", {{'0', 0}, {'1', 400}}, "0101"},
        {"a key after the timer ran starts a new text", "0001", {{'0', 0}, {'G', 600}}, "G100"},
        {"letters in any case", "0001", {{'s', 0}, {'0', 400}}, "S001"},
        {"the search wraps to the top",
         "S001",
         {{'0', 0}, {'0', 10}, {'0', 10}, {'1', 10}},
         "0001"},
        {"the current row itself is found last", "0101", {{'0', 0}, {'1', 1}, {'0', 1}}, "0101"},
        {"nothing found leaves the current row", "0002", {{'Z', 0}}, "0002"},
    };
    // One controller serves every case. SearchTimerFired clears the text, so no case carries keys
    // into the next.
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    for (const SearchCase& s : cases) {
        c.SetCurrent(RowOfCode(c, s.startCode));
        for (const auto& [key, ms] : s.keys) c.KeyTyped(key, ms);
        c.SearchTimerFired();
        EXPECT_EQ(CurrentCode(c), s.foundCode) << s.what;
        EXPECT_EQ(c.SearchText(), "") << s.what;
    }
}

TEST_F(SentakuControllerTest, TheSearchIntervalGrowsPerKeyUpToASecond) {
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    // The interval returned is 500 ms for the first key of a text and 1000 ms for each later key,
    // with no further growth.
    EXPECT_EQ(c.KeyTyped('0', 0), 500);
    EXPECT_EQ(c.KeyTyped('0', 499), 1000);
    EXPECT_EQ(c.KeyTyped('0', 999), 1000);
    EXPECT_EQ(c.SearchText(), "000");
    // A blank or a control key is no part of a code.
    EXPECT_EQ(c.KeyTyped(' ', 0), 1000);
    EXPECT_EQ(c.SearchText(), "000");
    c.ResetSearch();
    // After ResetSearch the next key starts a new text, so it again gets 500, whatever the delay.
    EXPECT_EQ(c.KeyTyped('1', 5000), 500);
    EXPECT_EQ(c.SearchText(), "1");
}

struct PendingSearchCase {
    const char* what;
    const char* typed;      // keys typed at once, the timer not yet run
    const char* takenCode;  // nullptr: nothing is taken
};

// Enter (or F12, or a double click) comes before the timer: the typed code
// decides the row, not the one that was current before.
TEST_F(SentakuControllerTest, SelectingFinishesAPendingCodeSearchFirst) {
    // Starting from "0001", "01" skips past the current row's own prefix match and takes "0101".
    // "Z9" matches nothing, so Select returns NoMatch and changes nothing.
    const PendingSearchCase cases[] = {
        {"the row the code finds is taken", "0003", "0003"},
        {"a prefix takes the first row after the current one", "01", "0101"},
        {"a code no row has takes nothing", "Z9", nullptr},
    };
    for (const PendingSearchCase& s : cases) {
        AppEnvironment().dataFolder = "/before";
        // A new controller for each case means the sort, the current row and the search text start
        // fresh.
        TDataSentakuController c;
        ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
        c.SetCurrent(RowOfCode(c, "0001"));
        for (const char* k = s.typed; *k; ++k) c.KeyTyped(*k, 10);
        const SentakuSelectResult result = c.Select();
        EXPECT_EQ(c.SearchText(), "") << s.what;
        if (s.takenCode) {
            EXPECT_EQ(result, SentakuSelectResult::Chosen) << s.what;
            EXPECT_EQ(CurrentCode(c), s.takenCode) << s.what;
            EXPECT_EQ(AppEnvironment().dataFolder, c.Row(RowOfCode(c, s.takenCode)).DataFolder)
                << s.what;
        } else {
            EXPECT_EQ(result, SentakuSelectResult::NoMatch) << s.what;
            EXPECT_EQ(CurrentCode(c), "0001") << s.what;
            EXPECT_EQ(AppEnvironment().dataFolder, "/before") << s.what;
        }
    }
    // Neither a match nor a miss shows a message.
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(SentakuControllerTest, SelectingARowHandsItsFolderOver) {
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    c.SetCurrent(RowOfCode(c, "0002"));
    const TDataListRec row = c.Row(c.Current());
    EXPECT_EQ(c.Select(), SentakuSelectResult::Chosen);
    // A chosen row's DataFolder becomes the data folder and its PASNAME becomes the data-list
    // path.
    EXPECT_EQ(AppEnvironment().dataFolder, row.DataFolder);
    EXPECT_EQ(AppEnvironment().dataListPath, row.PASNAME);
    EXPECT_TRUE(messages_.texts().empty());

    // Kept on the server and not fetched: refused while sharing is manual.
    AppEnvironment().dataFolder = "/before";
    c.SetCurrent(RowOfCode(c, "S001"));
    EXPECT_EQ(c.Cells(c.Current())[7], "共有");
    // Refused while automatic sharing is off, with one message and the data folder untouched.
    EXPECT_EQ(c.Select(), SentakuSelectResult::Refused);
    EXPECT_EQ(AppEnvironment().dataFolder, "/before");
    EXPECT_EQ(messages_.texts().size(), 1u);
}

TEST_F(SentakuControllerTest, ThePreviousDataSetIsCurrentAndComesBackOnCancel) {
    // A separate opening only reads the demo folder of "0101", so the real controller starts from
    // a plain environment.
    TDataSentakuController probe;
    ASSERT_EQ(probe.Open(kWizardParams), SentakuOpenResult::Loaded);
    const std::string previous = probe.Row(RowOfCode(probe, "0101")).DataFolder;

    AppEnvironment().dataFolder = previous;
    AppEnvironment().dataListPath = "/registered";
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    // The row whose DataFolder matches the environment's data folder is made current on opening.
    EXPECT_EQ(CurrentCode(c), "0101");
    AppEnvironment().dataFolder = "/moved";
    // Cancel puts back the folder that was current when Open ran, overwriting "/moved", and clears
    // the data-list path.
    c.Cancel();
    EXPECT_EQ(AppEnvironment().dataFolder, previous);
    EXPECT_EQ(AppEnvironment().dataListPath, "");

    // A previous data set that is gone is said to be deleted.
    AppEnvironment().dataFolder = (dir_ / "gone").string();
    TDataSentakuController again;
    ASSERT_EQ(again.Open(kWizardParams), SentakuOpenResult::Loaded);
    // A missing previous folder matches no row, so the first parent row in the order shown becomes
    // current.
    EXPECT_EQ(CurrentCode(again), ParentCodes(again).front());
    again.Cancel();
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"前回、選択したデータは削除されています。\r"});
}

TEST_F(SentakuControllerTest, TheSortAndTheSharingSwitchAreKeptForTheNextOpening) {
    {
        TDataSentakuController c;
        ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
        EXPECT_FALSE(c.AutoShare());
        c.ClickHeader(2);
        c.ClickHeader(2);
        c.SetAutoShare(true);
        c.Close();
    }
    // Close has stored the sharing switch in bit 1 of RESERVE4 for operator 100000010.
    EXPECT_EQ(QueryInt("SELECT BIN_AND(RESERVE4, 1) FROM SYSDEF WHERE OPCODE=100000010"), 1);
    // Clearing the cached settings and reloading them makes the next Open use what Close stored,
    // not memory.
    SysSettings() = TSysSettings{};
    ASSERT_TRUE(fnGetSysDef());
    TDataSentakuController next;
    ASSERT_EQ(next.Open(kWizardParams), SentakuOpenResult::Loaded);
    // Two clicks on column 2 left it descending, and that state survives the reopening.
    EXPECT_EQ(next.SortColumn(), 2);
    EXPECT_TRUE(next.Descending());
    EXPECT_EQ(next.HeaderText(SentakuColumn::Name), "データ名  ▼");
    EXPECT_TRUE(next.AutoShare());

    // With the switch on, a data set kept on the server may be chosen.
    next.SetCurrent(RowOfCode(next, "S001"));
    EXPECT_EQ(next.Select(), SentakuSelectResult::Chosen);
}

TEST_F(SentakuControllerTest, RefreshingTakesEachRowFromItsFolderWhenConfirmed) {
    // The database rows are changed behind the folders. DATA_STATUS=1 makes "0002" look damaged.
    Exec({"UPDATE DATALIST SET ENTTEXT='古い名前', DATA_STATUS=1 WHERE DATACODE='0002'",
          "UPDATE DATALIST SET ENTTEXT='古い名前' WHERE DATACODE='0003'"});
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    const int damaged = RowOfCode(c, "0002");
    EXPECT_EQ(c.Look(damaged), SentakuRowLook::Damaged);
    EXPECT_EQ(c.Look(RowOfCode(c, "0001")), SentakuRowLook::Normal);
    c.SetCurrent(RowOfCode(c, "0003"));

    messages_.setNextAnswer(mrNo);
    // Answering No keeps the stale database name on screen.
    EXPECT_EQ(c.Refresh(), SentakuRefreshResult::Declined);
    EXPECT_EQ(c.Cells(RowOfCode(c, "0003"))[2], "古い名前");

    messages_.setNextAnswer(mrYes);
    EXPECT_EQ(c.Refresh(), SentakuRefreshResult::Done);
    EXPECT_EQ(messages_.texts().front(), "データリストの更新をおこないます。\rよろしいですか？");
    // Confirmed, each usable row takes its name from its folder and the database is updated. The
    // damaged row keeps its name and the current row stays "0003".
    EXPECT_EQ(c.Cells(RowOfCode(c, "0003"))[2], "株式会社ひかりテック");
    EXPECT_EQ(c.Cells(RowOfCode(c, "0002"))[2], "古い名前") << "a damaged row is left alone";
    EXPECT_EQ(CurrentCode(c), "0003");
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM DATALIST WHERE DATACODE='0003'"),
              "株式会社ひかりテック");
}

TEST_F(SentakuControllerTest, TheOperatorsRowCapLimitsTheRowsShown) {
    TDataSentakuController all;
    ASSERT_EQ(all.Open(kWizardParams), SentakuOpenResult::Loaded);
    ASSERT_GT(all.RowCount(), 3);
    std::vector<std::string> firstThree;
    for (int i = 0; i < 3; ++i) firstThree.push_back(all.Row(i).DATACODE);

    // GRIDMAXROW caps how many rows are listed. The check below expects the first three rows of
    // the uncapped list.
    Exec({"UPDATE SYSDEF SET GRIDMAXROW=3 WHERE OPCODE=100000010"});
    // The cap is read only through the settings, so they are cleared and reloaded before opening
    // again.
    SysSettings() = TSysSettings{};
    ASSERT_TRUE(fnGetSysDef());
    TDataSentakuController capped;
    ASSERT_EQ(capped.Open(kWizardParams), SentakuOpenResult::Loaded);
    std::vector<std::string> shown;
    for (int i = 0; i < capped.RowCount(); ++i) shown.push_back(capped.Row(i).DATACODE);
    EXPECT_EQ(shown, firstThree);
}

// A data set whose updating is forbidden and that an older version keeps
// (drawn grey) cannot be taken: the box says how to allow it.
TEST_F(SentakuControllerTest, AnOutdatedDataSetWhoseUpdatingIsForbiddenIsRefusedWithTheReason) {
    Exec(
        {"UPDATE DATALIST SET UPDATE_LOCK=1, VER_MAJOR=7, VER_MINOR1=0, VER_MINOR2=0, "
         "VER_TEXT='7.0.0' WHERE DATACODE='0003'",
         "UPDATE DATALIST SET UPDATE_LOCK=1 WHERE DATACODE='0002'"});
    const std::vector<std::string> anyVersion = {"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                                 "CodeType=0"};
    AppEnvironment().dataFolder = "/before";
    TDataSentakuController c;
    ASSERT_EQ(c.Open(anyVersion), SentakuOpenResult::Loaded);
    c.SetCurrent(RowOfCode(c, "0003"));
    // Forbidden updating together with an older version is what makes a row look Outdated.
    ASSERT_EQ(c.Look(c.Current()), SentakuRowLook::Outdated);
    EXPECT_EQ(c.Select(), SentakuSelectResult::Refused);
    EXPECT_EQ(AppEnvironment().dataFolder, "/before");
    ASSERT_EQ(messages_.messages().size(), 1u);
    const Message& box = messages_.messages()[0];
    // The refusal comes as a multi-line box captioned "情報" whose first line gives the reason.
    EXPECT_EQ(box.form, MessageForm::MultiLine);
    EXPECT_EQ(box.caption, "情報");
    EXPECT_EQ(box.lines.at(0).text,
              "このデータは、「データの更新」処理を行うことが禁止されています。");

    // Forbidden but current: nothing needs updating, so it is taken.
    c.SetCurrent(RowOfCode(c, "0002"));
    EXPECT_EQ(c.Look(c.Current()), SentakuRowLook::Normal);
    EXPECT_EQ(c.Select(), SentakuSelectResult::Chosen);
}

TEST_F(SentakuControllerTest, AProcessingTypeOutOfRangeFailsTheOpening) {
    TDataSentakuController c;
    // SyoriType 6 is out of range. The range message is shown first, then the failure to open the
    // selection.
    EXPECT_EQ(c.Open({"SyoriType=6"}), SentakuOpenResult::Failed);
    EXPECT_EQ(
        messages_.texts(),
        (std::vector<std::string>{"処理タイプに範囲外の値が設定されました。",
                                  "データ選択画面の初期化に失敗しました。\r処理を終了します。"}));
}

}  // namespace
}  // namespace rendo
