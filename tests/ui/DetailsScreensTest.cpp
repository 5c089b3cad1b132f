// The data details dialog drawn on the demo books: the data set that a
// killed run left in use, as the administrator sees it. With
// RENDO_SCREENSHOT_DIR set (scripts/screenshots.sh) the picture is saved
// there for the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <cstdlib>

#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSyosaiRoad.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "ui/ScreenPicture.h"
#include "ui/SyosaiUiBooks.h"

namespace rendo {
namespace {

using DetailsScreensTest = test::SyosaiUiBooks;

TEST_F(DetailsScreensTest, TheDetailsOfADataSetLeftInUseDraw) {
    TDataSentakuListCtl list;
    TDataListRec row;
    list.ClearDataListRecord(row, (data_ / "0011").string());
    ASSERT_TRUE(list.GetDataListRecord(1, row, true));
    auto* box = new TDataSyosaiInfoBox;
    box->setKeepOnClose(true);
    box->Load(SelectionDetailsParams(list, row));
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(box->findChild<QCheckBox*>("clearStatus")->isVisible());
    const QPixmap picture = box->grab();
    EXPECT_GT(picture.width(), 300);
    test::SavePicture(box, "details");
    box->done(2);
    delete box;
}

}  // namespace
}  // namespace rendo
