// The last page's preview through the real window: the table of what the
// link file will carry, a row copied, the CSV saved, and the self-check's
// warning before the finish.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/gui/PreviewPane.h"
#include "support/DemoBooks.h"
#include "support/RecordingUi.h"
#include "text/Sjis.h"
#include "ui/WizardFixture.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Adds to WizardFixture a way to reach page 5 with a given file name, a change to the demo books'
// opening balance, and a lookup of a row in the preview table.
class WizardPreviewTest : public WizardFixture {
protected:
    // Logon, the demo corporation, the whole year, file name, to page 5.
    void ToLastPage(WizardWindow& window, const std::string& file) {
        // ToFilePage's assertions return only from ToFilePage, so the check here stops this helper
        // too instead of setting the file name on the wrong page.
        ASSERT_NO_FATAL_FAILURE(ToFilePage(window));
        window.fileField()->setText(QString::fromStdString(file));
        Next(window);
        ASSERT_EQ(window.currentPage(), "page5");
        // The tests send Alt shortcuts to the window itself, so it must be active before they do.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Adds yen to account 101's opening amount in the demo corporation's books; the test calls it
    // before the road starts, so the run reads the changed figures.
    void AddToCashOpening(int yen) { test::AddToOpening(inst.data("0001"), "101", yen); }

    // Scans column 0 for an exact text match and returns the first matching row, or -1 when there
    // is none, which callers check before they use it.
    static int RowOf(QTableView* table, const QString& code) {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data().toString() == code) return r;
        return -1;
    }
};

TEST_F(WizardPreviewTest, ShowsCopiesAndSavesWhatTheFileWillCarry) {
    // The recording chooser answers the CSV button's save dialog with the path given to
    // setNextAnswer and keeps every request it receives.
    test::RecordingFileChooser chooser;
    const fs::path csv = inst.docs() / "preview.csv";
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    ToLastPage(window, "preview-link.xml");

    // The preview's tab by its key.
    QTabWidget* tabs = window.page5Tabs();
    // The key goes to the window rather than to the tab widget, so only the tab's mnemonic can
    // switch to the preview.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(tabs->currentWidget(), window.previewPane());
    QTableView* table = window.previewPane()->table();
    ASSERT_GT(table->model()->rowCount(), 100);
    const int receivable = RowOf(table, "122");
    ASSERT_GE(receivable, 0);
    // Column 5 is the column the closing-balance sort uses, and it is shown with thousands
    // separators; two rows below account 122 stands its first sub-account.
    EXPECT_EQ(table->model()->index(receivable, 5).data().toString(), "293,622,070");
    EXPECT_EQ(table->model()->index(receivable + 2, 0).data().toString(), "122-001");

    // Sorted by the closing, largest first, from the keyboard: the order's
    // list by its key, its last entry.
    QComboBox* order = window.previewPane()->orderList();
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(order->hasFocus());
    // End picks the list's last entry; choosing it must also move the table's sort indicator to
    // column 5.
    QTest::keyClick(order, Qt::Key_End);
    EXPECT_EQ(order->currentText(), QStringLiteral("期末残高 (降順)"));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 5);
    // Only the first two rows are compared, with the commas stripped, so "293,622,070" is read as
    // 293622070.
    EXPECT_GE(table->model()->index(0, 5).data().toString().remove(',').toLongLong(),
              table->model()->index(1, 5).data().toString().remove(',').toLongLong());
    // A heading's click shows in the list; the list's first entry is the
    // file's own order again.
    table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(order->currentText(), QStringLiteral("コード (昇順)"));
    // Home returns to the file's own order, so account 122 comes back to the row it had before any
    // sort.
    QTest::keyClick(order, Qt::Key_Home);
    EXPECT_EQ(RowOf(table, "122"), receivable);
    EXPECT_EQ(table->model()->index(receivable + 2, 0).data().toString(), "122-001");

    table->setFocus();
    table->selectRow(RowOf(table, "122"));
    // Ctrl+C copies the selected row as tab-separated text ending in a newline, with the amount
    // written without separators.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("科目\t122\t\t売掛金\t"))) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("\t293622070\n"))) << copied.toStdString();

    chooser.setNextAnswer(csv.string());
    window.previewPane()->csvButton()->click();
    ASSERT_TRUE(fs::exists(csv));
    const std::string bytes = ReadFileBytes(csv);
    // The CSV is written in Shift JIS, so the expected text is converted before it is matched
    // against the raw bytes: the heading at offset 0, and rows separated by CRLF.
    EXPECT_EQ(bytes.rfind(Utf8ToSjis("区分,科目コード,"), 0), 0u);
    EXPECT_NE(bytes.find(Utf8ToSjis("\r\n科目,122,,売掛金,")), std::string::npos);
    EXPECT_EQ(chooser.requests().back().defaultExtension, "csv");

    EXPECT_TRUE(
        window.findingsText()->toPlainText().contains(QStringLiteral("検算: 異常はありません。")));
    Next(window);
    EXPECT_EQ(road.Close(), RunOutcome::Created);
    // With a clean self-check the finish writes the file without asking first.
    EXPECT_FALSE(rec.shown("検算で問題"));
    EXPECT_TRUE(fs::exists(inst.docs() / "preview-link.xml"));
}

TEST_F(WizardPreviewTest, AFailedCheckIsAskedAboutBeforeTheFinish) {
    // 1000 more on the cash opening unbalances the opening debit and credit, which is what the
    // self-check reports on page 5.
    AddToCashOpening(1000);
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    ToLastPage(window, "checked-link.xml");
    EXPECT_TRUE(window.findingsText()->toPlainText().contains(
        QStringLiteral("検算: 期首残高の貸借が一致しません。")))
        << window.findingsText()->toPlainText().toStdString();

    // いいえ: the page stays and nothing is written.
    rec.setNextAnswer(mrNo);
    // With a failed check, Next asks first; the answer No keeps page 5.
    Next(window);
    EXPECT_EQ(window.currentPage(), "page5");
    ASSERT_FALSE(rec.messages().empty());
    const Message& warning = rec.messages().back();
    // The warning is shown in list form and begins with the headline the test looks for.
    EXPECT_EQ(warning.form, MessageForm::List);
    EXPECT_NE(warning.text.find("書き出す金額の検算で問題が見つかりました。"), std::string::npos);
    EXPECT_FALSE(fs::exists(inst.docs() / "checked-link.xml"));

    // はい: written all the same.
    rec.setNextAnswer(mrYes);
    // The answer Yes writes the file despite the failed check.
    Next(window);
    EXPECT_EQ(road.Close(), RunOutcome::Created);
    EXPECT_TRUE(fs::exists(inst.docs() / "checked-link.xml"));
}

}  // namespace
}  // namespace rendo
