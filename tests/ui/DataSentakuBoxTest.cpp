// The data selection dialog opened by its name, as the wizard opens it, on a
// copy of the demo books, driven with keys and clicks.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "controls/NamedDialog.h"
#include "datalist/gui/DataSentakuBox.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"
#include "ui/DataWidgetBooks.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

class DataSentakuBoxTest : public test::DataWidgetBooks {
protected:
    void SetUp() override {
        DataWidgetBooks::SetUp();
        ASSERT_TRUE(fnGetSysDef());
        AppEnvironment().dataFolder.clear();
        RegisterDataSentakuBox();
    }

    static QString Header(QTableView& grid, int column) {
        return grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString CurrentCode(QTableView& grid) {
        return grid.model()->index(grid.currentIndex().row(), 1).data().toString();
    }
    // A press ahead of the double click, as a person's first click.
    static void DoubleClick(QTableView& grid, QPoint at) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    }
    static void ClickHeader(QTableView& grid, int column) {
        QHeaderView* header = grid.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, 5));
    }
};

TEST_F(DataSentakuBoxTest, SortByCodeTypeACodeAndEnterChoosesIt) {
    const int result = OpenSelection([](TDataSentakuBox& box, QTableView& grid) {
        EXPECT_EQ(box.windowTitle(), QString("データ選択"));
        EXPECT_EQ(Header(grid, 0), QString("No▲"));
        ClickHeader(grid, 1);
        EXPECT_EQ(Header(grid, 1), QString("コード▲"));
        EXPECT_EQ(Header(grid, 0), QString("No"));
        ClickHeader(grid, 1);
        EXPECT_EQ(Header(grid, 1), QString("コード▼"));
        EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QString("S001"));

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

TEST_F(DataSentakuBoxTest, F12ChoosesThePreviousDataSetWhichOpensCurrent) {
    AppEnvironment().dataFolder = Slot("0002");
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
        QTest::keyClicks(&grid, "G");
        QTest::keyClick(&grid, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0001"));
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
        EXPECT_FALSE(model->index(shared, 7).data(Qt::DecorationRole).isNull());
        const QRect cell = grid.visualRect(model->index(shared, 2));
        DoubleClick(grid, cell.center());
        EXPECT_TRUE(box.isVisible()) << "refused: the dialog stays";
        EXPECT_EQ(messages_.texts().size(), 1u);

        auto* autoShare = box.findChild<QCheckBox*>("autoShare");
        ASSERT_NE(autoShare, nullptr);
        QTest::mouseClick(autoShare, Qt::LeftButton, {}, QPoint(8, autoShare->height() / 2));
        DoubleClick(grid, cell.center());
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(SysSettings().bits.autoSendSharedData, 1);
}

}  // namespace
}  // namespace rendo
