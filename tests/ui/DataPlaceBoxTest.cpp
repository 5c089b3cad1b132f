// The data-place dialog opened with "設定" from the selection dialog in
// client/server mode, on a copy of the demo books. The host 127.0.0.1 keeps
// the databases on the embedded engine, whose file procedures reach the
// copy through ORVANE_FB_DATA_ROOT. With RENDO_SCREENSHOT_DIR set the dialog
// is saved there for the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "WhenModal.h"
#include "datalist/gui/DataPlaceBox.h"
#include "datalist/gui/DataSentakuBox.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"
#include "ui/DataWidgetBooks.h"
#include "ui/ScreenPicture.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

class DataPlaceBoxTest : public test::DataWidgetBooks {
protected:
    void SetUp() override {
        DataWidgetBooks::SetUp();
        AppEnvironment().connectionMode = ConnectionMode::ClientServer;
        AppEnvironment().hostName = "127.0.0.1";
    }

    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    test::ScopedEnv dataRoot_{"ORVANE_FB_DATA_ROOT", root_.path().string()};
};

TEST_F(DataPlaceBoxTest, SettingsNamesAPlaceAndTheDropDownOffersIt) {
    TDataSentakuBox* box = new TDataSentakuBox;
    box->setKeepOnClose(true);
    ASSERT_TRUE(
        box->Load({"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0", "DataVerMajor=8"}));
    auto* places = box->findChild<QComboBox*>("places");
    auto* settings = box->findChild<QPushButton*>("placeSettings");
    ASSERT_TRUE(places && settings);
    EXPECT_EQ(Items(places), (QStringList{"標準の場所", "北浜事務所", "保管用"}));
    box->show();

    bool sawDialog = false;
    test::WhenModal onPlaces([&](QWidget* w) {
        auto* dialog = qobject_cast<TDataPlaceBox*>(w);
        ASSERT_TRUE(dialog);
        sawDialog = true;
        QTableWidget* grid = dialog->Grid();
        EXPECT_EQ(grid->item(0, 1)->text(), "標準の場所");
        grid->setCurrentCell(3, 0);  // place 3, not named
        auto* f2 = dialog->findChild<QPushButton*>("f2");
        EXPECT_EQ(f2->text(), "F2:新規作成");
        EXPECT_FALSE(dialog->findChild<QPushButton*>("f5")->isEnabled());
        test::SavePicture(dialog, "dataplace");
        // The name asked for by F2.
        QTimer::singleShot(0, [] {
            QWidget* ask = QApplication::activeModalWidget();
            ASSERT_TRUE(ask && ask->objectName() == "placeName");
            auto* edit = ask->findChild<QLineEdit*>("name");
            QTest::keyClicks(edit, " Tokyo ");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_F2);
        EXPECT_EQ(grid->item(3, 1)->text(), "Tokyo");
        EXPECT_EQ(f2->text(), "F2:");
        QTest::mouseClick(dialog->findChild<QPushButton*>("close"), Qt::LeftButton);
    });
    QTest::mouseClick(settings, Qt::LeftButton);
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(fs::is_directory(data_.string() + "03"));
    EXPECT_EQ(Items(places), (QStringList{"標準の場所", "北浜事務所", "保管用", "Tokyo"}));

    // Choosing place 1 lists its data set.
    places->setCurrentIndex(1);
    emit places->activated(1);
    ASSERT_EQ(box->Controller().RowCount(), 1);
    EXPECT_EQ(SjisToUtf8(box->Controller().Row(0).ENTTEXT), "北浜商事株式会社");
    box->close();
    delete box;
}

}  // namespace
}  // namespace rendo
