// The data details dialog on a screen with room for all of it: the operator
// sees every fact at once, nothing behind a scroll bar.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSyosaiRoad.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "desktop/Desktop.h"
#include "support/TestSupport.h"
#include "ui/SyosaiUiBooks.h"

namespace rendo::desktop {
namespace {

// Uses the books fixture, but the missing-desktop check comes before the fixture's own setup.
class DetailsDesktopTest : public test::SyosaiUiBooks {
protected:
    void SetUp() override {
        if (!Problem().empty()) RENDO_SKIP_OR_FAIL_IN_CI(Problem(), "");
        SyosaiUiBooks::SetUp();
    }
};

TEST_F(DetailsDesktopTest, EveryFactShowsWhereTheScreenHasRoom) {
    TDataSentakuListCtl list;
    TDataListRec row;
    list.ClearDataListRecord(row, (data_ / "0011").string());
    ASSERT_TRUE(list.GetDataListRecord(1, row, true));
    TDataSyosaiInfoBox box;
    box.setKeepOnClose(true);
    box.Load(SelectionDetailsParams(list, row));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::qWait(300);
    auto* facts = box.findChild<QAbstractScrollArea*>("fields");
    ASSERT_TRUE(facts);
    // The case only applies when the window plus its scroll range fits the screen, e.g. 600 + 200
    // = 800 < 1000.
    ASSERT_LT(box.frameGeometry().height() + facts->verticalScrollBar()->maximum(),
              box.screen()->availableGeometry().height())
        << "the case needs a screen with room";
    // A maximum of 0 means the field list has no vertical scrolling.
    EXPECT_EQ(facts->verticalScrollBar()->maximum(), 0)
        << "the facts scroll by " << facts->verticalScrollBar()->maximum() << " pixels in a "
        << box.height() << " pixel high window";
    box.done(2);
}

}  // namespace
}  // namespace rendo::desktop
