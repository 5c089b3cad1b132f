// A base dialog frees itself after it closes, in a later event loop; until
// then it may still be the active window. A box shown right after must not
// be owned by it, or the box is freed under its own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "controls/Message.h"
#include "controls/gui/QtMessenger.h"
#include "db/gui/TBSDI.h"
#include "ui/WhenModal.h"

namespace rendo {
namespace {

TEST(DialogOwnerTest, ABoxRightAfterAClosedDialogOutlivesIt) {
    QtMessenger messenger;
    IMessenger* previous = SetMessenger(&messenger);
    QPointer<TBSDI> dialog = new TBSDI;
    // Closed from inside its own event loop, as an operator closes it.
    QTimer::singleShot(0, dialog, [dialog] {
        QApplication::setActiveWindow(dialog);
        dialog->accept();
    });
    dialog->exec();
    ASSERT_FALSE(dialog.isNull()) << "freed later, not at once";

    int result = 0;
    {
        test::WhenModal answer(
            [](QWidget* box) { QTest::keyClick(test::KeyTarget(box), Qt::Key_Return); });
        result = ShowMessage("確認します。", MsgType::Confirmation, Btn::Ok | Btn::Cancel);
    }
    QApplication::processEvents();
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(dialog.isNull());
    SetMessenger(previous);
}

}  // namespace
}  // namespace rendo
