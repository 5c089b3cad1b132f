// Whole runs through the real wizard window and its dialogs on a copy of the
// demo books: logon, selection, period, file name, finish. The boxes are
// answered by the recording messenger.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/LinkRoad.h"
#include "app/gui/WizardWindow.h"
#include "controls/Progress.h"
#include "controls/gui/AnimeProgressDialog.h"
#include "controls/gui/TxKikanPanel16.h"
#include "datalist/gui/DataSentakuBox.h"
#include "env/AppEnvironment.h"
#include "support/DemoInstall.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Runs act on the next modal dialog of type T once it shows; fails the test
// (and closes whatever is modal) when none comes within ten seconds.
template <class T>
void WhenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the dialog did not show";
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    timer->start();
}

// The batch program on the same books, with the same choices.
int RunBatch(const std::string& args, std::string& output) {
    const std::string cmd = "ORVANE_PASSWORD=Kanri10 " + std::string(RENDO_BIN_DIR) +
                            "/orvane-rendo-batch " + args + " 2>&1 </dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WizardRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataSentakuBox();
        previousProgress_ = SetProgressView(&progress_);
    }
    void TearDown() override { SetProgressView(previousProgress_); }

    // The logon box answered with operator 10 typed on the keyboard.
    void LogOn(WizardWindow& window) {
        WhenModal<QDialog>([](QDialog* box) {
            QLineEdit* code = nullptr;
            QLineEdit* password = nullptr;
            for (QLineEdit* field : box->findChildren<QLineEdit*>()) {
                if (field->echoMode() == QLineEdit::Password)
                    password = field;
                else if (!code)
                    code = field;
            }
            ASSERT_TRUE(code && password);
            code->setFocus();
            QTest::keyClicks(code, "10");
            QTest::keyClicks(password, "Kanri10");
            // Enter in the password field goes to OK; Enter there logs on.
            QTest::keyClick(password, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        ASSERT_TRUE(window.Logon());
    }

    // The data selection: the row of folder found by typing its code, taken
    // with Enter.
    void Choose(WizardWindow& window, const std::string& folder) {
        WhenModal<TDataSentakuBox>([folder](TDataSentakuBox* box) {
            TDataSentakuController& list = box->Controller();
            int row = -1;
            for (int i = 0; i < list.RowCount(); ++i)
                if (list.Row(i).DataFolder == folder) row = i;
            ASSERT_GE(row, 0) << folder;
            // Typing the code finds the first row whose code starts with it;
            // the arrows go on from there.
            const std::string code = list.Row(row).DATACODE;
            QTest::keyClicks(box->Grid(), QString::fromStdString(code));
            for (int waited = 0; !list.SearchText().empty() && waited < 3000; waited += 20)
                QTest::qWait(20);
            EXPECT_EQ(list.Row(list.Current()).DATACODE.rfind(code, 0), 0u);
            for (int i = 0; i < list.RowCount() && list.Current() != row; ++i)
                QTest::keyClick(box->Grid(), list.Current() < row ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(list.Current(), row);
            QTest::keyClick(box->Grid(), Qt::Key_Return);
        });
        window.selectButton()->click();
    }

    static void Next(WizardWindow& window) { window.nextButton()->click(); }

    bool Shown(const std::string& text) const {
        for (const auto& t : rec.texts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    test::DemoInstall inst;
    test::RecordingMessenger rec;
    TxAnimeProgressDialog progress_;
    IProgressView* previousProgress_ = nullptr;
};

TEST_F(WizardRunTest, AWholeRunWritesWhatTheBatchProgramWrites) {
    int endSlot = -1;
    {
        TLinkRoad road(test::DemoInstall::programFile());
        ASSERT_TRUE(road.Start(std::vector<std::string>{}));
        WizardWindow window(road);
        window.show();
        LogOn(window);
        EXPECT_EQ(window.currentPage(), "page1");
        Next(window);
        ASSERT_EQ(window.currentPage(), "page2");

        Choose(window, inst.data("0001"));
        ASSERT_GT(window.dataInfoList()->topLevelItemCount(), 2);
        Next(window);
        ASSERT_EQ(window.currentPage(), "page3");

        // One cell back from the year's end, by keys.
        TxKikanPanel16* panel = window.periodPanel();
        const int last = panel->EndSlot();
        QTest::keyClick(panel, Qt::Key_Left);
        QTest::keyClick(panel, Qt::Key_Return);
        endSlot = panel->EndSlot();
        EXPECT_LT(endSlot, last);
        Next(window);
        ASSERT_EQ(window.currentPage(), "page4");

        window.fileField()->clear();
        QTest::keyClicks(window.fileField(), "gui-link.xml");
        Next(window);
        ASSERT_EQ(window.currentPage(), "page5");
        const QString summary = window.summaryText()->toPlainText();
        EXPECT_TRUE(
            summary.contains(QString::fromStdString((inst.docs() / "gui-link.xml").string())))
            << summary.toStdString();

        Next(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(road.Close(), RunOutcome::Created);
    }
    EXPECT_TRUE(Shown("中間ファイルが作成されました。"));
    const fs::path gui = inst.docs() / "gui-link.xml";
    ASSERT_TRUE(fs::exists(gui));

    std::string output;
    ASSERT_EQ(RunBatch("--operator 10 --data " + inst.data("0001") + " --end-slot " +
                           std::to_string(endSlot) + " --out batch-link.xml",
                       output),
              0)
        << output;
    EXPECT_TRUE(ReadFileBytes(gui) == ReadFileBytes(inst.docs() / "batch-link.xml"))
        << "the wizard's link file differs from the batch program's";
}

TEST_F(WizardRunTest, AParentGetsItsFileAndTheResultWithoutAFilePage) {
    const fs::path out = inst.docs() / "parent.xml";
    testing::internal::CaptureStdout();
    {
        TLinkRoad road(test::DemoInstall::programFile());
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
        EXPECT_FALSE(window.summaryText()->toPlainText().contains(QStringLiteral("【中間ﾌｧｲﾙ】")));
        Next(window);
        EXPECT_EQ(road.Close(), RunOutcome::Created);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RESULT 1025 3 0\n");
    EXPECT_FALSE(Shown("中間ファイルが作成されました。"));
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
    EXPECT_TRUE(Shown("会計データの選択が行われていません。"));
    Choose(window, inst.data("0001"));

    // いいえ keeps the wizard; はい ends it.
    rec.setNextAnswer(mrNo);
    window.cancelButton()->click();
    EXPECT_TRUE(window.isVisible());
    rec.setNextAnswer(mrYes);
    window.cancelButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
    for (const auto& entry : fs::recursive_directory_iterator(inst.docs()))
        EXPECT_NE(entry.path().extension(), ".xml") << entry.path();
    const std::string info = ReadFileBytes(fs::path(inst.data("0001")) / "qxacc.ini");
    EXPECT_NE(info.find("STATUS=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace rendo
