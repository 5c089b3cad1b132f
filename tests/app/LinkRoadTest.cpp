// The road of one run on a copy of the demo books, the data selection
// answered by a script: the refusals of the pages, the selection loop's
// questions, and a failed finish.
#include "app/LinkRoad.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "app/LinkableData.h"
#include "app/LogonController.h"
#include "app/PreviewCsvSave.h"
#include "controls/Message.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "env/AppEnvironment.h"
#include "export/ComDataExport.h"
#include "support/DemoInstall.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

class LinkRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road.Start(std::vector<std::string>{}));
        TLogonController logon(AppEnvironment().appName);
        logon.SelectMode(ConnectionMode::StandAlone);
        ASSERT_EQ(logon.Logon("10", "Kanri10").outcome, LogonOutcome::LoggedOn);
        ASSERT_TRUE(road.AfterLogon());
        // A first logon: the operator opened no data set before.
        ASSERT_EQ(road.dataFolder(), "");
        rec.clear();
    }
    void TearDown() override { road.Close(); }

    // The selection as a script: a folder is chosen, an empty entry cancels.
    SelectionOutcome Select(std::deque<std::string> answers) {
        return road.SelectData(
            [this, answers](const std::string& params) mutable -> std::optional<std::string> {
                ++selectionsOpened;
                EXPECT_EQ(params, LinkableSelectionParams());
                if (answers.empty()) return std::nullopt;
                const std::string next = answers.front();
                answers.pop_front();
                if (next.empty()) return std::nullopt;
                return next;
            });
    }

    test::DemoInstall inst;
    test::RecordingMessenger rec;
    TLinkRoad road{test::DemoInstall::programFile()};
    int selectionsOpened = 0;
};

TEST_F(LinkRoadTest, PagesRefuseToGoOnWithoutWhatTheyAskFor) {
    EXPECT_EQ(road.LeaveDataPage(), PageMove::Stay);
    EXPECT_TRUE(rec.shown("会計データの選択が行われていません。"));

    ASSERT_EQ(Select({inst.data("0001")}), SelectionOutcome::Accepted);
    EXPECT_EQ(road.DataInfoLines().at(0), "データ区分=法人");
    EXPECT_EQ(road.LeaveDataPage(), PageMove::Next);
    EXPECT_EQ(road.period().endCell, road.period().lastCell);
    EXPECT_EQ(road.SetEndCell(road.period().startCell - 1), EndSlotCheck::OutOfRange);
    EXPECT_EQ(road.SetEndCell(road.period().lastCell + 1), EndSlotCheck::OutOfRange);

    for (const std::string& field :
         std::vector<std::string>{"", "   ", "/tmp/", (inst.docs() / "").string()}) {
        rec.clear();
        EXPECT_EQ(road.LeaveFilePage(field), PageMove::Stay) << field;
        EXPECT_TRUE(rec.shown("中間ﾌｧｲﾙが指定されていません。")) << field;
    }
    // The books themselves are no place for a link file.
    rec.clear();
    EXPECT_EQ(road.LeaveFilePage(inst.data("0001") + "/qxacc.fdb"), PageMove::Stay);
    EXPECT_FALSE(rec.texts().empty());

    // A bare name is a file in the Documents folder, and the summary says so.
    EXPECT_EQ(road.LeaveFilePage("link.xml"), PageMove::Next);
    const std::string expected = (inst.docs() / "link.xml").string();
    EXPECT_EQ(road.exporter().linkFilePath, expected);
    EXPECT_EQ(road.summary().back(), " " + expected);
}

TEST_F(LinkRoadTest, AnOldDataVersionIsAskedAbout) {
    // OK opens the selection again; the next choice is taken.
    rec.setNextAnswer(mrOk);
    ASSERT_EQ(Select({inst.data("0006"), inst.data("0001")}), SelectionOutcome::Accepted);
    EXPECT_EQ(selectionsOpened, 2);
    EXPECT_TRUE(rec.shown("このプログラムで処理できるデータバージョンに達していません。"));
    EXPECT_EQ(road.dataFolder(), inst.data("0001"));
    EXPECT_TRUE(road.dataSetOpen());

    // キャンセル gives the selection up: nothing is selected or open.
    rec.clear();
    rec.setNextAnswer(mrCancel);
    EXPECT_EQ(Select({inst.data("0006")}), SelectionOutcome::NotSelected);
    EXPECT_TRUE(rec.shown("このプログラムで処理できるデータバージョンに達していません。"));
    EXPECT_EQ(road.dataFolder(), "");
    EXPECT_FALSE(road.dataSetOpen());
    EXPECT_EQ(road.LeaveDataPage(), PageMove::Stay);
}

TEST_F(LinkRoadTest, ACancelledSelectionKeepsWhatWasThere) {
    // First round, nothing before: nothing selected.
    EXPECT_EQ(Select({""}), SelectionOutcome::NotSelected);
    EXPECT_FALSE(road.dataSetOpen());

    ASSERT_EQ(Select({inst.data("0002")}), SelectionOutcome::Accepted);
    // A refused choice, then a cancel on the second round: the data set of
    // before the selection is open again.
    rec.setNextAnswer(mrOk);
    EXPECT_EQ(Select({inst.data("0006"), ""}), SelectionOutcome::NotSelected);
    EXPECT_EQ(selectionsOpened, 4);
    EXPECT_EQ(road.dataFolder(), inst.data("0002"));
    EXPECT_TRUE(road.dataSetOpen());
    EXPECT_EQ(road.LeaveDataPage(), PageMove::Next);
}

// The books fail under the finish: no file is written over the old one, and
// the run fails.
TEST_F(LinkRoadTest, AFailedFinishLeavesAnOldFileAlone) {
    ASSERT_EQ(Select({inst.data("0001")}), SelectionOutcome::Accepted);
    ASSERT_EQ(road.LeaveDataPage(), PageMove::Next);
    const fs::path file = inst.docs() / "link.xml";
    WriteFileBytes(file, "old link file\r\n");
    ASSERT_EQ(road.LeaveFilePage("link.xml"), PageMove::Next);

    // Every page past the first eighth overwritten under the open database.
    const fs::path db = fs::path(inst.data("0001")) / "qxacc.fdb";
    {
        const std::uintmax_t page = 8192;
        const std::uintmax_t size = fs::file_size(db);
        std::string bytes = ReadFileBytes(db);
        std::fill(bytes.begin() + static_cast<long>(size / page / 8 * page), bytes.end(), '\0');
        WriteFileBytes(db, bytes);
    }
    EXPECT_EQ(road.Finish(), ExportResult::Failed);
    EXPECT_TRUE(rec.shown("中間ファイルの作成に失敗しました。"));
    EXPECT_TRUE(ReadFileBytes(file) == "old link file\r\n");
    EXPECT_EQ(road.Close(), RunOutcome::Failed);
    EXPECT_TRUE(ReadFileBytes(file) == "old link file\r\n");
}

TEST_F(LinkRoadTest, AWholeRunCreatesTheFileAndEndsWell) {
    ASSERT_EQ(Select({inst.data("0002")}), SelectionOutcome::Accepted);
    ASSERT_EQ(road.LeaveDataPage(), PageMove::Next);
    road.SetTaxMode(TaxMode::Exclusive);
    ASSERT_EQ(road.LeavePeriodPage(), PageMove::Next);
    ASSERT_EQ(road.LeaveFilePage("link.xml"), PageMove::Next);
    EXPECT_EQ(road.summary().at(road.summary().size() - 4), " 消費税計算区分: 税抜き");
    EXPECT_EQ(road.Finish(), ExportResult::Created);
    EXPECT_EQ(road.Close(), RunOutcome::Created);
    EXPECT_TRUE(rec.shown("中間ファイルが作成されました。"));
    EXPECT_TRUE(fs::exists(inst.docs() / "link.xml"));
}

// Names page 4 refuses, each corrected by the operator: the refusals were
// answers to the page, not failures of the run, which goes on to its file.
// The last page's CSV copy is refused the same places in its own words, and
// its refusals leave the run alone too.
TEST_F(LinkRoadTest, RefusedFileNamesCorrectedOnThePageFinishTheRun) {
    fs::create_directories(inst.docs() / "a-folder");
    ASSERT_EQ(Select({inst.data("0002")}), SelectionOutcome::Accepted);
    ASSERT_EQ(road.LeaveDataPage(), PageMove::Next);
    ASSERT_EQ(road.LeavePeriodPage(), PageMove::Next);
    struct Case {
        std::string path, link, csv;
    };
    const Case cases[] = {
        {(inst.docs() / "nowhere" / "link.xml").string(),
         "中間ファイルを作成するフォルダがありません。\r",
         "CSVファイルを作成するフォルダがありません。\r"},
        {inst.data("0001") + "/link.xml",
         "財務データのフォルダには中間ファイルを作成できません。\r別の場所を指定して下さい。\r",
         "財務データのフォルダにはCSVファイルを作成できません。\r"},
        {(inst.docs() / "a-folder").string(),
         "指定された中間ファイルはファイルではありません。\r別の名前を指定して下さい。\r",
         "指定されたCSVファイルはファイルではありません。\r"},
    };
    for (const Case& c : cases) {
        rec.clear();
        EXPECT_EQ(road.LeaveFilePage(c.path), PageMove::Stay) << c.path;
        EXPECT_TRUE(rec.shown(c.link + c.path)) << c.path;
    }
    rec.clear();
    ASSERT_EQ(road.LeaveFilePage("link.xml"), PageMove::Next);
    ASSERT_TRUE(road.MakePreview());
    const std::vector<LinkRow>& rows = *road.preview().rows;
    for (const Case& c : cases) {
        rec.clear();
        EXPECT_EQ(WritePreviewCsv(rows, c.path), CsvSave::Failed) << c.path;
        EXPECT_TRUE(rec.shown(c.csv + c.path)) << c.path;
    }
    EXPECT_EQ(WritePreviewCsv(rows, (inst.docs() / "rows.csv").string()), CsvSave::Saved);
    rec.clear();
    ASSERT_TRUE(road.ConfirmFinish());
    EXPECT_EQ(road.Finish(), ExportResult::Created);
    EXPECT_FALSE(rec.shown("中間ファイルの作成に失敗しました。"));
    EXPECT_EQ(road.Close(), RunOutcome::Created);
    EXPECT_TRUE(fs::exists(inst.docs() / "link.xml"));
    EXPECT_TRUE(fs::exists(inst.docs() / "rows.csv"));
}

// Given up after such a refusal, the run is cancelled, not failed.
TEST_F(LinkRoadTest, ARunCancelledAfterARefusedFileNameIsCancelled) {
    ASSERT_EQ(Select({inst.data("0002")}), SelectionOutcome::Accepted);
    ASSERT_EQ(road.LeaveDataPage(), PageMove::Next);
    ASSERT_EQ(road.LeavePeriodPage(), PageMove::Next);
    EXPECT_EQ(road.LeaveFilePage((inst.docs() / "nowhere" / "link.xml").string()), PageMove::Stay);
    road.Cancel();
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
}

// The server lost at start-up and not reached again: the reporter says the
// program ends, and so it does. Nothing is opened or written afterwards,
// even with the server back, and the run fails.
TEST_F(LinkRoadTest, ARunToldToEndGoesNoFurther) {
    AppEnvironmentRec& env = AppEnvironment();
    const std::string systemFolder = env.systemFolder;
    env.systemFolder = (inst.root() / "gone").string();
    ReportDbError(EFbError(FbCode::NetworkError, -902, "Unable to complete network request"),
                  "TLogonBox.OKBtnClick", "", true);
    env.systemFolder = systemFolder;
    EXPECT_TRUE(DbTerminating());
    // The server is back, and a later step opens the system database again.
    ASSERT_TRUE(DM().fnAccDefConnected("", true));
    EXPECT_TRUE(rec.shown("アプリケーションの終了処理に入ります"));

    EXPECT_EQ(Select({inst.data("0002")}), SelectionOutcome::NotSelected);
    road.LeaveDataPage();
    road.LeaveFilePage("link.xml");
    EXPECT_EQ(road.Finish(), ExportResult::Failed);
    EXPECT_EQ(road.Close(), RunOutcome::Failed);
    EXPECT_FALSE(fs::exists(inst.docs() / "link.xml"));
    ClearDbTerminating();
}

}  // namespace
}  // namespace rendo
