// The data selection dialog opened by its name, as the wizard opens it, on a
// copy of the demo books, driven with keys and clicks.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/NamedDialog.h"
#include "datalist/gui/DataSentakuBox.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"
#include "ui/DataWidgetBooks.h"
#include "ui/WhenModal.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// Notes how each cell of a list would be cut when too long for its column.
class ElisionProbe : public QProxyStyle {
public:
    // Records, for each column, the elide mode of the last item-view cell drawn, then draws as
    // usual.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option))
            if (element == CE_ItemViewItem) elision[item->index.column()] = item->textElideMode;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const.
    mutable std::map<int, Qt::TextElideMode> elision;
};

// The names of the widgets Tab visits from the focused one until it comes
// back (at most limit stops).
std::vector<std::string> TabStops(int limit = 12) {
    // Remembered so the walk stops once Tab brings focus back round to it.
    QWidget* start = QApplication::focusWidget();
    std::vector<std::string> stops;
    for (int i = 0; i < limit; ++i) {
        QWidget* from = QApplication::focusWidget();
        // Focus may be null when no window of the application is active; the walk then stops.
        if (!from) break;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // "(none)" marks a Tab that moved focus out of the application.
        stops.push_back(now ? now->objectName().toStdString() : "(none)");
        if (now == start) break;
    }
    return stops;
}

class DataSentakuBoxTest : public test::DataWidgetBooks {
protected:
    void SetUp() override {
        DataWidgetBooks::SetUp();
        ASSERT_TRUE(fnGetSysDef());
        // Cleared so that each test starts with no current data set unless it sets one itself.
        AppEnvironment().dataFolder.clear();
        // Registers the dialog so it can be opened by its name.
        RegisterDataSentakuBox();
    }

    static QString Header(QTableView& grid, int column) {
        return grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString CurrentCode(QTableView& grid) {
        // Column 1 of the current row holds the data set's code.
        return grid.model()->index(grid.currentIndex().row(), 1).data().toString();
    }
    // A press ahead of the double click, as a person's first click.
    static void DoubleClick(QTableView& grid, QPoint at) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    }
    static void ClickHeader(QTableView& grid, int column) {
        QHeaderView* header = grid.horizontalHeader();
        // Aims 10 pixels into the section and 5 down, inside the header whatever the column width.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, 5));
    }
};

TEST_F(DataSentakuBoxTest, SortByCodeTypeACodeAndEnterChoosesIt) {
    const int result = OpenSelection([](TDataSentakuBox& box, QTableView& grid) {
        EXPECT_EQ(box.windowTitle(), QString("データ選択"));
        EXPECT_EQ(Header(grid, 0), QString("No▲"));
        // The first click on the code header sorts ascending and takes the arrow away from No; the
        // second click turns the order descending, putting S001 first.
        ClickHeader(grid, 1);
        EXPECT_EQ(Header(grid, 1), QString("コード▲"));
        EXPECT_EQ(Header(grid, 0), QString("No"));
        ClickHeader(grid, 1);
        EXPECT_EQ(Header(grid, 1), QString("コード▼"));
        EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QString("S001"));

        // Typed keys go to a search label instead of moving at once; after 1300 ms the label has
        // hidden and the row with code 0101 is current. Enter then takes it, and that data set
        // lives in slot 0004.
        QTest::keyClicks(&grid, "0101");
        auto* search = box.findChild<QLabel*>("searchBox");
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->text(), QString("0101"));
        EXPECT_TRUE(search->isVisible());
        QTest::qWait(1300);
        EXPECT_FALSE(search->isVisible());
        EXPECT_EQ(CurrentCode(grid), QString("0101"));
        QTest::keyClick(&grid, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0004"));
    EXPECT_TRUE(messages_.texts().empty());

    // The next opening keeps the order the operator left.
    OpenSelection([](TDataSentakuBox& box, QTableView& grid) {
        EXPECT_EQ(Header(grid, 1), QString("コード▼"));
        box.reject();
    });
}

struct TypedThenTakenCase {
    const char* what;
    const char* typed;
    Qt::Key key;       // pressed at once, before the search timer runs
    const char* slot;  // the folder taken; nullptr: nothing, the dialog stays
};

TEST_F(DataSentakuBoxTest, AKeyRightAfterTypingTakesTheRowTheCodeFinds) {
    // A key pressed before the search timer fires still acts on the row the typed code finds; a
    // code no row has leaves the row current at opening in place and the dialog open.
    const TypedThenTakenCase cases[] = {
        {"Enter", "0003", Qt::Key_Return, "0003"},
        {"F12", "0101", Qt::Key_F12, "0004"},
        {"a code no row has", "Z9", Qt::Key_Return, nullptr},
    };
    for (const TypedThenTakenCase& c : cases) {
        AppEnvironment().dataFolder = Slot("0001");
        bool stayed = false;
        const int result = OpenSelection([&](TDataSentakuBox& box, QTableView& grid) {
            EXPECT_EQ(CurrentCode(grid), QString("0001")) << c.what;
            QTest::keyClicks(&grid, c.typed);
            QTest::keyClick(&grid, c.key);
            // A closed dialog means the key took a row; nothing else is checked inside.
            if (!box.isVisible()) return;
            stayed = true;
            EXPECT_EQ(CurrentCode(grid), QString("0001")) << c.what;
            EXPECT_FALSE(box.findChild<QLabel*>("searchBox")->isVisible()) << c.what;
            box.reject();
        });
        if (c.slot) {
            EXPECT_EQ(result, 1) << c.what;
            EXPECT_EQ(AppEnvironment().dataFolder, Slot(c.slot)) << c.what;
        } else {
            EXPECT_TRUE(stayed) << c.what;
            // 2 is the result after reject, compared with 1 when a data set is taken.
            EXPECT_EQ(result, 2) << c.what;
        }
    }
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataSentakuBoxTest, TheButtonsAndTheSwitchAreReachedByTabAndByTheirMnemonics) {
    OpenSelection([this](TDataSentakuBox& box, QTableView& grid) {
        // A data set kept on the server: "共有取得" is offered for it.
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            if (grid.model()->index(r, 1).data().toString() == "S001")
                grid.setCurrentIndex(grid.model()->index(r, 0));
        ASSERT_EQ(CurrentCode(grid), QString("S001"));
        // QApplication::focusWidget is null while the window is inactive, which would end TabStops
        // at once.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        grid.setFocus();
        EXPECT_EQ(TabStops(), (std::vector<std::string>{"autoShare", "sharedFetch", "info",
                                                        "refresh", "grid"}));

        struct Asking {
            Qt::Key key;
            const char* question;
        };
        const Asking asking[] = {
            {Qt::Key_R, "データリストの更新をおこないます。\rよろしいですか？"},
            {Qt::Key_G, "共有データの取得を行います。よろしいですか？"},
        };
        for (const Asking& a : asking) {
            messages_.clear();
            // Answering No lets each mnemonic be checked by its question alone, without doing the
            // refresh or the fetch.
            messages_.setNextAnswer(mrNo);
            QTest::keyClick(&grid, a.key, Qt::AltModifier);
            QTest::qWait(300);
            EXPECT_EQ(messages_.texts(), std::vector<std::string>{a.question}) << a.question;
        }
        auto* autoShare = box.findChild<QCheckBox*>("autoShare");
        // Alt+A toggles the switch both on screen and in the controller, so the second press turns
        // it off again.
        QTest::keyClick(&grid, Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_TRUE(autoShare->isChecked());
        EXPECT_TRUE(box.Controller().AutoShare());
        QTest::keyClick(&grid, Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_FALSE(box.Controller().AutoShare());

        bool details = false;
        {
            // Closes the details dialog opened by Alt+I; the braces end the watcher before details
            // is checked.
            auto closeDetails = test::WhenModal::Of<TDataSyosaiInfoBox>([&](TDataSyosaiInfoBox* d) {
                details = true;
                d->reject();
            });
            QTest::keyClick(&grid, Qt::Key_I, Qt::AltModifier);
            QTest::qWait(300);
        }
        EXPECT_TRUE(details);

        // Enter on a button the operator moved to presses it.
        auto* refresh = box.findChild<QPushButton*>("refresh");
        refresh->setFocus();
        messages_.clear();
        messages_.setNextAnswer(mrNo);
        // One question and a still-open dialog show Enter pressed the focused button instead of
        // taking the grid's row.
        QTest::keyClick(refresh, Qt::Key_Return);
        EXPECT_EQ(messages_.texts().size(), 1u);
        EXPECT_TRUE(box.isVisible());
        box.reject();
    });
}

TEST_F(DataSentakuBoxTest, TheWindowFitsTheScreenAndLongFoldersAreCutInTheMiddle) {
    OpenSelection([this](TDataSentakuBox& box, QTableView& grid) {
        const QRect free = box.screen()->availableGeometry();
        EXPECT_LE(box.frameGeometry().width(), free.width());
        EXPECT_LE(box.frameGeometry().height(), free.height());
        // The columns the window has no room for are scrolled to.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        const QRect last = grid.visualRect(grid.model()->index(0, 7));
        EXPECT_TRUE(grid.viewport()->rect().contains(last));

        const QModelIndex folder = grid.model()->index(0, 5);
        EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QString("0001"));
        // The folder cell's tooltip carries the whole path, while its text may be cut.
        EXPECT_EQ(folder.data(Qt::ToolTipRole).toString().toStdString(), Slot("0001"));

        // A widget does not own the style it is given: the probe outlives it.
        const auto probe = std::make_unique<ElisionProbe>();
        QWidget host;
        host.setStyle(probe.get());
        QImage image(120, 20, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Each delegate paints into an off-screen image with host as the widget, so the probe sees
        // the elide mode the delegate sets on the option for that column.
        for (int column : {2, 5}) {
            const QModelIndex index = grid.model()->index(0, column);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 120, 20);
            option.widget = &host;
            option.textElideMode = grid.textElideMode();
            grid.itemDelegateForIndex(index)->paint(&painter, option, index);
        }
        EXPECT_EQ(probe->elision[5], Qt::ElideMiddle) << "a folder keeps both its ends";
        EXPECT_EQ(probe->elision[2], Qt::ElideRight);
        box.reject();
    });
}

TEST_F(DataSentakuBoxTest, F12ChoosesThePreviousDataSetWhichOpensCurrent) {
    AppEnvironment().dataFolder = Slot("0002");
    // Opening on 0002 makes that row current; one Down moves to 0003, and F12 takes the row under
    // the cursor, setting both the folder and the data list path.
    const int result = OpenSelection([](TDataSentakuBox&, QTableView& grid) {
        EXPECT_EQ(CurrentCode(grid), QString("0002"));
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_EQ(CurrentCode(grid), QString("0003"));
        QTest::keyClick(&grid, Qt::Key_F12);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0003"));
    EXPECT_EQ(AppEnvironment().dataListPath, Slot("0003"));
}

TEST_F(DataSentakuBoxTest, EscCancelsAndTheDataSetOfTheOpeningStaysCurrent) {
    AppEnvironment().dataFolder = Slot("0001");
    AppEnvironment().dataListPath = "/registered";
    const int result = OpenSelection([](TDataSentakuBox&, QTableView& grid) {
        // A typed letter still pending in the search does not stop Esc from cancelling.
        QTest::keyClicks(&grid, "G");
        QTest::keyClick(&grid, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0001"));
    // Even on cancel, the data list path that was registered before opening ends up empty.
    EXPECT_EQ(AppEnvironment().dataListPath, "");
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataSentakuBoxTest, ARowKeptOnTheServerIsRefusedUntilSharingIsAutomatic) {
    const int result = OpenSelection([this](TDataSentakuBox& box, QTableView& grid) {
        QAbstractItemModel* model = grid.model();
        int shared = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == "S001") shared = r;
        ASSERT_GE(shared, 0);
        // Column 7 of the server-kept row shows an icon.
        EXPECT_FALSE(model->index(shared, 7).data(Qt::DecorationRole).isNull());
        const QRect cell = grid.visualRect(model->index(shared, 2));
        DoubleClick(grid, cell.center());
        EXPECT_TRUE(box.isVisible()) << "refused: the dialog stays";
        // The refused double click shows one message and keeps the dialog open.
        EXPECT_EQ(messages_.texts().size(), 1u);

        auto* autoShare = box.findChild<QCheckBox*>("autoShare");
        ASSERT_NE(autoShare, nullptr);
        // The click lands near the left edge, vertically centred, to turn the switch on before
        // trying again.
        QTest::mouseClick(autoShare, Qt::LeftButton, {}, QPoint(8, autoShare->height() / 2));
        DoubleClick(grid, cell.center());
    });
    EXPECT_EQ(result, 1);
    // Turning on automatic sharing in the dialog is saved to the system settings.
    EXPECT_EQ(SysSettings().bits.autoSendSharedData, 1);
}

}  // namespace
}  // namespace rendo
