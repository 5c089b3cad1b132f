// The shared-data list on the demo books' shared drive: opened from the
// selection's "共有取得" on a blank slot, an area added and one chosen with
// the real widgets; the list printed to a PDF file and read back. With
// RENDO_SCREENSHOT_DIR set (scripts/screenshots.sh) its picture is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "datalist/gui/DataSentakuBox.h"
#include "datalist/gui/ServerSentakuBox.h"
#include "datalist/gui/SharedListPrint.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"
#include "ui/DataWidgetBooks.h"
#include "ui/ScreenPicture.h"
#include "ui/WhenModal.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// Tests run on the demo books with the data root at Home(). share_ is the shared area's folder,
// and fnGetSysDef must succeed before any box opens. noDrives_ is a member, so its change to
// ORVANE_SHARED_DRIVES spans the whole test.
class ServerSentakuBoxTest : public test::DataWidgetBooks {
protected:
    void SetUp() override {
        DataWidgetBooks::SetUp();
        share_ = root_ / "norvel" / "share" / "vadadorozor";
        AppEnvironment().dataRootFolder = Home().string();
        ASSERT_TRUE(fnGetSysDef());
    }

    // A linear search of the rows by PASNAME; -1 means the path is not listed.
    static int RowOf(TServerSentakuController& c, const std::string& path) {
        for (int i = 0; i < c.RowCount(); ++i)
            if (c.Row(i).PASNAME == path) return i;
        return -1;
    }
    // Moves to column 0 of the row, which is enough to make that row current.
    static void MakeCurrent(QTableView& grid, int row) {
        grid.setCurrentIndex(grid.model()->index(row, 0));
    }

    fs::path share_;
    test::ScopedEnv noDrives_{"ORVANE_SHARED_DRIVES", std::nullopt};
};

TEST_F(ServerSentakuBoxTest, ABlankSlotFetchesAnAreaChosenInTheSharedList) {
    auto selection = std::make_unique<TDataSentakuBox>();
    selection->setKeepOnClose(true);
    ASSERT_TRUE(selection->Load({}));
    TDataSentakuController& s = selection->Controller();
    int blank = -1;
    for (int i = 0; i < s.RowCount() && blank < 0; ++i)
        if (!s.IsChild(i) && s.Row(i).NETDRIVE == 0 && s.Row(i).ENTTEXT.empty()) blank = i;
    ASSERT_GE(blank, 0);
    const std::string slot = s.Row(blank).DataFolder;
    selection->show();
    // The buttons are for an operator who fetches and stores by hand.
    auto* automatic = selection->findChild<QCheckBox*>("autoShare");
    ASSERT_NE(automatic, nullptr);
    automatic->setChecked(false);
    MakeCurrent(*selection->Grid(), blank);
    auto* fetch = selection->findChild<QPushButton*>("sharedFetch");
    ASSERT_NE(fetch, nullptr);
    ASSERT_TRUE(fetch->isEnabled());

    const std::string area = (share_ / "sv0001").string();
    bool added = false, chosen = false;
    // Nested handlers: the shared list is answered first, and within it the name dialog that F4
    // opens. The 20000 passed last is the handler's time limit.
    auto inList = test::WhenModal::Of<TServerSentakuBox>(
        [&](TServerSentakuBox* box) {
            EXPECT_EQ(box->windowTitle(), QString("共有データの選択"));
            EXPECT_EQ(box->Drives()->currentText().toStdString(),
                      (root_ / "norvel" / "share").string());
            TServerSentakuController& c = box->Controller();
            // F4 asks for the folder name of the new area.
            auto nameBox = test::WhenModal::Of<QDialog>([&](QDialog* ask) {
                auto* field = ask->findChild<QLineEdit*>("areaName");
                ASSERT_NE(field, nullptr);
                // The next free "sv" number is proposed.
                EXPECT_TRUE(field->text().startsWith("sv")) << field->text().toStdString();
                EXPECT_FALSE(fs::exists(share_ / field->text().toStdString()));
                field->selectAll();
                // The typed "?" is dropped, giving Kyoto1, and the folder is then expected as
                // kyoto1 in the share.
                QTest::keyClicks(field, "Kyoto?1");  // "?" is refused as typed
                EXPECT_EQ(field->text(), QString("Kyoto1"));
                QTest::mouseClick(ask->findChild<QPushButton*>("ok"), Qt::LeftButton);
            });
            QTest::keyClick(box->Grid(), Qt::Key_F4);
            added =
                fs::is_directory(share_ / "kyoto1") && RowOf(c, (share_ / "kyoto1").string()) >= 0;
            const int row = RowOf(c, area);
            ASSERT_GE(row, 0);
            MakeCurrent(*box->Grid(), row);
            EXPECT_EQ(box->Key(12)->text(), QString("F12:選択"));
            chosen = true;
            QTest::keyClick(box->Grid(), Qt::Key_F12);
        },
        20000);
    // If the list is still the active modal after 20 s, done(-99) ends it so the click below
    // returns.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<TServerSentakuBox*>(QApplication::activeModalWidget()))
            box->done(-99);
    });
    watchdog.start(20000);
    messages_.setNextAnswer(mrOk);
    // The click returns only after the list and the question answered with mrOk have closed.
    QTest::mouseClick(fetch, Qt::LeftButton);
    EXPECT_TRUE(added);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(fs::exists(DataFilePath(slot))) << ::testing::PrintToString(messages_.texts());
    ASSERT_GE(s.Current(), 0);
    EXPECT_EQ(s.Row(s.Current()).DataFolder, slot);
    EXPECT_EQ(s.Row(s.Current()).PASNAME, area);
    // After the fetch, the slot's row names the area with KYOYULOCK 1; store is enabled and fetch
    // is disabled.
    EXPECT_EQ(s.Row(s.Current()).KYOYULOCK, 1);
    // Held now: it may be stored back, not fetched again.
    EXPECT_TRUE(selection->findChild<QPushButton*>("sharedStore")->isEnabled());
    EXPECT_FALSE(fetch->isEnabled());
    selection->done(2);
}

TEST_F(ServerSentakuBoxTest, TheDriveListAndTheSwitchAreReachedAndTheGridTipIsTheShortHint) {
    auto box = std::make_unique<TServerSentakuBox>();
    box->setKeepOnClose(true);
    box->Load("");
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
    QTableView* grid = box->Grid();
    grid->setFocus();
    QApplication::processEvents();

    // The box, frame included, must fit the screen's available area.
    const QRect free = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().width(), free.width());
    EXPECT_LE(box->frameGeometry().height(), free.height());

    // The pop-up says the short part; the hint area the long one.
    const QString tip = grid->toolTip();
    EXPECT_EQ(tip.toStdString(), "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。");
    auto* hint = box->findChild<QLabel*>("hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().contains("［共有］欄にｱｲｺﾝが付いているﾃﾞｰﾀ"))
        << hint->text().toStdString();
    // The tooltip holds only the short part and the hint only the long one, with no '|' left in
    // the hint.
    EXPECT_FALSE(hint->text().contains('|'));

    std::vector<std::string> stops;
    // At most 12 Tab presses. It stops early at the grid or when nothing has focus, and every
    // stop's name is recorded.
    for (int i = 0; i < 12; ++i) {
        QWidget* from = QApplication::focusWidget();
        if (!from) break;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        stops.push_back(now ? now->objectName().toStdString() : "(none)");
        if (now == grid) break;
    }
    for (const char* name : {"autoRefresh", "drives", "assign", "search", "info", "refresh"})
        EXPECT_NE(std::find(stops.begin(), stops.end(), name), stops.end())
            << name << " " << ::testing::PrintToString(stops);
    EXPECT_EQ(stops.back(), "grid");

    // Alt+D takes the focus to the drive list, Alt+A turns the switch.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), box->Drives());
    auto* autoRefresh = box->findChild<QCheckBox*>("autoRefresh");
    const bool before = autoRefresh->isChecked();
    // Alt+A is sent to the grid yet must toggle the switch. The 300 ms wait lets the toggle
    // arrive.
    QTest::keyClick(grid, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_NE(autoRefresh->isChecked(), before);
    box->done(2);
}

TEST_F(ServerSentakuBoxTest, ThePrintedListHoldsTheShownRows) {
    auto box = std::make_unique<TServerSentakuBox>();
    box->setKeepOnClose(true);
    box->Load("");
    ASSERT_TRUE(box->Controller().HasDrive());
    ASSERT_GE(box->Controller().RowCount(), 2);
    const fs::path pdf = root_ / "list.pdf";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        PrintSharedList(printer, box->Controller().PrintTable());
    }
    const fs::path text = root_ / "list.txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    // The paths are quoted for the shell, and the test needs exit status 0 from pdftotext.
    ASSERT_EQ(std::system(command.c_str()), 0) << "pdftotext (poppler-utils) is needed";
    const std::string printed = test::ReadFileBytes(text);
    for (const char* part : {"共有データリスト", "データフォルダ▲", "株式会社しおさい商会",
                             "sv0001", "sv0002", "空き領域"})
        EXPECT_NE(printed.find(part), std::string::npos) << part << "\n" << printed;

    // The window is shown and pictured only when a screenshot folder is set.
    if (std::getenv("RENDO_SCREENSHOT_DIR")) {
        box->show();
        QApplication::processEvents();
        test::SavePicture(box.get(), "shared");
    }
    box->done(2);
}

}  // namespace
}  // namespace rendo
