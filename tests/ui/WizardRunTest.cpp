// Whole runs through the real wizard window and its dialogs on a copy of the
// demo books: logon, selection, period, file name, finish. The boxes are
// answered by the recording messenger.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/gui/TxKikanPanel16.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "ui/WizardFixture.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

using WizardRunTest = WizardFixture;

TEST_F(WizardRunTest, AWholeRunWritesWhatTheBatchProgramWrites) {
    // Kept outside the block so that the batch run, made after the road and window are destroyed,
    // uses the same period end.
    int endSlot = -1;
    {
        // The block destroys the window and the road before the file is compared, so the file is
        // complete when it is read.
        TLinkRoad road(test::DemoInstall::programFile());
        ASSERT_TRUE(road.Start(std::vector<std::string>{}));
        WizardWindow window(road);
        window.show();
        LogOn(window);
        EXPECT_EQ(window.currentPage(), "page1");
        Next(window);
        ASSERT_EQ(window.currentPage(), "page2");

        Choose(window, inst.data("0001"));
        // More than two entries in the information list show that the chosen data has been loaded.
        ASSERT_GT(window.dataInfoList()->topLevelItemCount(), 2);
        Next(window);
        ASSERT_EQ(window.currentPage(), "page3");

        // One cell back from the year's end, by keys.
        TxKikanPanel16* panel = window.periodPanel();
        const int last = panel->EndSlot();
        // Left moves the end one cell back from the year's end and Return confirms it; the new
        // slot must lie below the old one.
        QTest::keyClick(panel, Qt::Key_Left);
        QTest::keyClick(panel, Qt::Key_Return);
        endSlot = panel->EndSlot();
        EXPECT_LT(endSlot, last);
        Next(window);
        ASSERT_EQ(window.currentPage(), "page4");

        // The field is cleared first so the typed name replaces whatever text it held.
        window.fileField()->clear();
        QTest::keyClicks(window.fileField(), "gui-link.xml");
        Next(window);
        ASSERT_EQ(window.currentPage(), "page5");
        // The summary shows the full path under the documents folder, so a bare name is resolved
        // there.
        const QString summary = window.summaryText()->toPlainText();
        EXPECT_TRUE(
            summary.contains(QString::fromStdString((inst.docs() / "gui-link.xml").string())))
            << summary.toStdString();

        Next(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(road.Close(), RunOutcome::Created);
    }
    // rec lives as long as the fixture, so the success box can still be checked after the road is
    // closed.
    EXPECT_TRUE(rec.shown("中間ファイルが作成されました。"));
    const fs::path gui = inst.docs() / "gui-link.xml";
    ASSERT_TRUE(fs::exists(gui));

    std::string output;
    // The batch program gets the same operator, data folder and end slot; it must exit with 0, and
    // its output is printed if it does not.
    ASSERT_EQ(RunBatch("--operator 10 --data " + inst.data("0001") + " --end-slot " +
                           std::to_string(endSlot) + " --out batch-link.xml",
                       output),
              0)
        << output;
    // The two files must be equal byte for byte.
    EXPECT_TRUE(ReadFileBytes(gui) == ReadFileBytes(inst.docs() / "batch-link.xml"))
        << "the wizard's link file differs from the batch program's";
}

TEST_F(WizardRunTest, AParentGetsItsFileAndTheResultWithoutAFilePage) {
    const fs::path out = inst.docs() / "parent.xml";
    // Capture starts before the road does, so the RESULT line printed during the run is caught.
    testing::internal::CaptureStdout();
    {
        TLinkRoad road(test::DemoInstall::programFile());
        // A start argument makes this a run for a parent program; its last comma-separated field
        // is the output path, so the wizard has no file page.
        ASSERT_TRUE(road.Start(std::vector<std::string>{"77,1025,3," + out.string()}));
        WizardWindow window(road);
        window.show();
        LogOn(window);
        Next(window);
        Choose(window, inst.data("0002"));
        Next(window);
        ASSERT_EQ(window.currentPage(), "page3");
        Next(window);
        // No file page: the summary comes next, without a file.
        ASSERT_EQ(window.currentPage(), "page5");
        // Without a file page, the summary has no section for the intermediate file.
        EXPECT_FALSE(window.summaryText()->toPlainText().contains(QStringLiteral("【中間ﾌｧｲﾙ】")));
        Next(window);
        EXPECT_EQ(road.Close(), RunOutcome::Created);
    }
    // The captured line repeats the argument's second and third fields, followed by 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RESULT 1025 3 0\n");
    // A parent run gets no success box; it gets the file and the line on standard output.
    EXPECT_FALSE(rec.shown("中間ファイルが作成されました。"));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(WizardRunTest, CancellingEndsTheRunWithoutAFile) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    LogOn(window);
    Next(window);
    // Next before a selection is refused and points to the selection.
    Next(window);
    EXPECT_EQ(window.currentPage(), "page2");
    EXPECT_TRUE(rec.shown("会計データの選択が行われていません。"));
    Choose(window, inst.data("0001"));

    // いいえ keeps the wizard; はい ends it.
    rec.setNextAnswer(mrNo);
    window.cancelButton()->click();
    EXPECT_TRUE(window.isVisible());
    rec.setNextAnswer(mrYes);
    window.cancelButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
    // The whole documents tree is searched, so no link file may exist anywhere beneath it.
    for (const auto& entry : fs::recursive_directory_iterator(inst.docs()))
        EXPECT_NE(entry.path().extension(), ".xml") << entry.path();
    // STATUS=1 in the data folder's qxacc.ini is what the tests take as the data set having been
    // given back.
    const std::string info = ReadFileBytes(fs::path(inst.data("0001")) / "qxacc.ini");
    EXPECT_NE(info.find("STATUS=1\r\n"), std::string::npos);
}

// Page 4 refuses a name the operator then corrects: the run goes on to the
// batch program's file; given up after a refusal, it is cancelled.
TEST_F(WizardRunTest, ARefusedFileNameCorrectedOnPage4StillMakesTheFile) {
    // An existing folder is needed so that a folder's own path can be refused as a file name.
    fs::create_directories(inst.docs() / "a-folder");
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "corrected");
        // Cleared at each pass so that boxes from the first pass do not count for the second.
        rec.clear();
        RunOutcome outcome = RunOutcome::Failed;
        {
            TLinkRoad road(test::DemoInstall::programFile());
            ASSERT_TRUE(road.Start(std::vector<std::string>{}));
            WizardWindow window(road);
            ASSERT_NO_FATAL_FAILURE(ToFilePage(window));
            // Three refused names: a file in a folder that does not exist, a file inside the data
            // folder, and an existing folder; each must keep page 4.
            for (const std::string& refused : {
                     (inst.docs() / "nowhere" / "link.xml").string(),
                     inst.data("0001") + "/link.xml",
                     (inst.docs() / "a-folder").string(),
                 }) {
                window.fileField()->setText(QString::fromStdString(refused));
                Next(window);
                EXPECT_EQ(window.currentPage(), "page4") << refused;
            }
            if (cancel) {
                rec.setNextAnswer(mrYes);
                window.cancelButton()->click();
            } else {
                window.fileField()->setText(QStringLiteral("corrected.xml"));
                Next(window);
                ASSERT_EQ(window.currentPage(), "page5");
                Next(window);
            }
            EXPECT_FALSE(window.isVisible());
            outcome = road.Close();
        }
        // Neither a refused name nor a cancel may show the creation failure box.
        EXPECT_FALSE(rec.shown("中間ファイルの作成に失敗しました。"));
        if (cancel) {
            EXPECT_EQ(outcome, RunOutcome::Cancelled);
            continue;
        }
        EXPECT_EQ(outcome, RunOutcome::Created);
        std::string output;
        // Without --end-slot the batch program takes the whole year, as the wizard did here.
        ASSERT_EQ(
            RunBatch("--operator 10 --data " + inst.data("0001") + " --out batch.xml", output), 0)
            << output;
        EXPECT_TRUE(ReadFileBytes(inst.docs() / "corrected.xml") ==
                    ReadFileBytes(inst.docs() / "batch.xml"))
            << "the wizard's link file differs from the batch program's";
    }
}

// The books fail so that the program must end: after the box that says so
// the wizard and any dialog over it close, the data set is given back, and
// the run has failed; on a page, or while the data selection is open.
TEST_F(WizardRunTest, AFatalDatabaseErrorEndsTheProgram) {
    // Reports a fatal Firebird error; what follows expects the box, the closing of the wizard and
    // a Failed outcome.
    const auto fatal = [] {
        ReportDbError(EFbError(335544333, -902, "internal Firebird consistency check"),
                      "TDM.fnAccDatConnected", "", false);
    };
    for (const bool inSelection : {false, true}) {
        SCOPED_TRACE(inSelection ? "in the data selection" : "on page 3");
        rec.clear();
        // Starts as Created, so a Failed result can only come from Close.
        RunOutcome outcome = RunOutcome::Created;
        {
            TLinkRoad road(test::DemoInstall::programFile());
            ASSERT_TRUE(road.Start(std::vector<std::string>{}));
            WizardWindow window(road);
            window.show();
            LogOn(window);
            Next(window);
            Choose(window, inst.data("0001"));
            if (inSelection) {
                // The hook runs once the selection dialog is up, so the error arrives while that
                // dialog is open over the wizard.
                auto answer =
                    test::WhenModal::Of<TDataSentakuBox>([fatal](TDataSentakuBox*) { fatal(); });
                window.selectButton()->click();
            } else {
                Next(window);
                ASSERT_EQ(window.currentPage(), "page3");
                fatal();
            }
            // The window may close only after later events, so visibility is polled every 20 ms
            // for up to 3 s.
            for (int waited = 0; window.isVisible() && waited < 3000; waited += 20)
                QTest::qWait(20);
            EXPECT_FALSE(window.isVisible());
            outcome = road.Close();
        }
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_TRUE(rec.shown("アプリケーションの終了処理に入ります"));
        const std::string info = ReadFileBytes(fs::path(inst.data("0001")) / "qxacc.ini");
        EXPECT_NE(info.find("STATUS=1\r\n"), std::string::npos);
        // Resets the terminating state left by the report before the next pass.
        ClearDbTerminating();
    }
}

// Every step with the keyboard alone: mnemonics, Space on the focused
// button, the selection's code search and Enter, the panel's keys, Enter in
// the file field.
TEST_F(WizardRunTest, EveryStepCanBeDoneWithTheKeyboard) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    LogOn(window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Alt and a button's letter: the button clicks once its press is shown.
    const auto Mnemonic = [&window](Qt::Key key) {
        const QString before = window.currentPage();
        QWidget* focus = window.focusWidget();
        QTest::keyClick(focus ? focus : &window, key, Qt::AltModifier);
        for (int waited = 0; window.isVisible() && window.currentPage() == before && waited < 2000;
             waited += 20)
            QTest::qWait(20);
    };

    Mnemonic(Qt::Key_N);
    ASSERT_EQ(window.currentPage(), "page2");
    // The empty list puts the focus on the selection button.
    ASSERT_EQ(window.focusWidget(), window.selectButton());
    const std::string folder = inst.data("0002");
    // Moves down until the current row's folder is the wanted one, at most RowCount steps, then
    // takes the row with F12.
    auto answer = test::WhenModal::Of<TDataSentakuBox>([folder](TDataSentakuBox* box) {
        TDataSentakuController& list = box->Controller();
        for (int i = 0; i < list.RowCount() && list.Row(list.Current()).DataFolder != folder; ++i)
            QTest::keyClick(box->Grid(), Qt::Key_Down);
        QTest::keyClick(box->Grid(), Qt::Key_F12);
    });
    // Space on the focused button opens the selection without a mouse.
    QTest::keyClick(window.selectButton(), Qt::Key_Space);
    ASSERT_GT(window.dataInfoList()->topLevelItemCount(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // After a selection the focus moves to Next, so the following Alt+N starts from there.
    EXPECT_EQ(window.focusWidget(), window.nextButton());

    Mnemonic(Qt::Key_N);
    ASSERT_EQ(window.currentPage(), "page3");
    ASSERT_EQ(window.focusWidget(), window.periodPanel());
    const int last = window.periodPanel()->EndSlot();
    QTest::keyClick(window.periodPanel(), Qt::Key_Left);
    QTest::keyClick(window.periodPanel(), Qt::Key_Return);
    EXPECT_LT(window.periodPanel()->EndSlot(), last);
    // Enter on the panel confirms the cell and leaves the page unchanged.
    ASSERT_EQ(window.currentPage(), "page3") << "Enter on the panel chooses, it does not go on";

    Mnemonic(Qt::Key_N);
    ASSERT_EQ(window.currentPage(), "page4");
    ASSERT_EQ(window.focusWidget(), window.fileField());
    // Selecting all first makes the typed name replace the field's text.
    window.fileField()->selectAll();
    QTest::keyClicks(window.fileField(), "keys.xml");
    QTest::keyClick(window.fileField(), Qt::Key_Return);
    ASSERT_EQ(window.currentPage(), "page5");
    // The figures' progress window has come and gone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Alt+F finishes, hides the window and writes the file.
    Mnemonic(Qt::Key_F);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(road.Close(), RunOutcome::Created);
    EXPECT_TRUE(fs::exists(inst.docs() / "keys.xml"));
}

}  // namespace
}  // namespace rendo
