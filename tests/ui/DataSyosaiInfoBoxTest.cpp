// The details dialog opened from the data selection's "情報" on a copy of
// the demo books, driven through its widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "controls/NamedDialog.h"
#include "controls/gui/FitToScreen.h"
#include "datalist/gui/DataSentakuBox.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"
#include "ui/SyosaiUiBooks.h"
#include "ui/WhenModal.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// Each case opens the data selection on the copied books and drives the details dialog that its
// info button raises. SetUp registers the selection box after the base setup, before any case
// launches it by name.
class DataSyosaiInfoBoxTest : public test::SyosaiUiBooks {
protected:
    void SetUp() override {
        SyosaiUiBooks::SetUp();
        RegisterDataSentakuBox();
    }

    // Makes the row of the code current with the code search.
    static void GoTo(QTableView& grid, const char* code) {
        // The keys go to the grid as typed, so its code search moves the current row. The wait
        // lets that search settle before column 1, which holds the code, is checked. ASSERT_EQ
        // inside this void helper returns only from GoTo, so a failed check ends the helper and
        // the caller goes on.
        QTest::keyClicks(&grid, code);
        QTest::qWait(1300);
        ASSERT_EQ(grid.model()->index(grid.currentIndex().row(), 1).data().toString(),
                  QString(code));
    }

    // Japanese text as an input method commits it.
    static void Type(QLineEdit* field, const QString& text) {
        // With the old name selected, the committed text replaces it instead of going in at the
        // cursor.
        field->selectAll();
        // A preedit event comes first, as from a real input method, so the field sees a
        // composition begin before anything is committed.
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(field, &composing);
        // An event with no preedit and a commit string ends the composition and puts the text in
        // the field.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
};

TEST_F(DataSyosaiInfoBoxTest, InfoShowsTheDetailsAndOkRenamesTheRow) {
    // The drive runs inside the selection's modal loop. The value kept in result is the
    // selection's exit code once Escape closes it.
    const int result = OpenSelection([this](TDataSentakuBox& box, QTableView& grid) {
        GoTo(grid, "0001");
        bool seen = false;
        {
            // The handler is kept in its own block so that it covers only the info click below.
            // The details dialog is modal, so everything inside it has to run from the handler.
            test::WhenModal details([&](QWidget* w) {
                auto* d = qobject_cast<TDataSyosaiInfoBox*>(w);
                ASSERT_NE(d, nullptr);
                // seen shows the handler ran. If the dialog never opened, the checks inside would
                // not run and would not fail.
                seen = true;
                EXPECT_EQ(d->windowTitle(), QString("データの詳細情報"));
                EXPECT_EQ(d->findChild<QLabel*>("kind")->text(), QString("法人"));
                EXPECT_EQ(d->findChild<QLabel*>("siwake")->text(), QString("20689件"));
                EXPECT_EQ(d->findChild<QLabel*>("folder")->text(),
                          QString("[マーデル財務のデータ]/data/0001"));
                EXPECT_FALSE(d->findChild<QCheckBox*>("clearStatus")->isVisible())
                    << "nothing to clear on a free data set";
                EXPECT_FALSE(d->findChild<QWidget*>("notice")->isVisible())
                    << "the demo's restriction is on";
                auto* rebuild = d->findChild<QPushButton*>("rebuildKey");
                EXPECT_EQ(rebuild->text(), QString("F7:再構築"));

                QLineEdit* name = d->NameField();
                ASSERT_TRUE(name->isEnabled());
                EXPECT_EQ(name->text(), QString("株式会社オルヴァン商事"));
                // The rebuild key goes blank while a text is being composed.
                QInputMethodEvent composing(QString("おる"), {});
                QApplication::sendEvent(name, &composing);
                EXPECT_EQ(rebuild->text(), QString());
                // Type commits the composition, so the rebuild key shows its text again.
                Type(name, QString("オルヴァン本社"));
                EXPECT_EQ(rebuild->text(), QString("F7:再構築"));
                auto* lock = d->findChild<QCheckBox*>("updateLock");
                // The click lands 8 pixels from the left edge, halfway down, over the check box's
                // indicator.
                QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(8, lock->height() / 2));
                EXPECT_TRUE(lock->isChecked());
                QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
            });
            // The click opens the modal details and returns only after the handler has pressed OK.
            QTest::mouseClick(box.findChild<QPushButton*>("info"), Qt::LeftButton);
        }
        EXPECT_TRUE(seen);
        // Column 2 of the grid shows the data name, so the new name appears there at once, without
        // reopening.
        EXPECT_EQ(grid.model()->index(grid.currentIndex().row(), 2).data().toString(),
                  QString("オルヴァン本社"));
        QTest::keyClick(&grid, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
    TDataInfomationRec file;
    // Reading the slot 0001 info file back shows that OK wrote to disk and not only to the grid.
    // The name is stored there in Shift JIS, hence the conversion.
    ASSERT_TRUE(LoadDataInfoFile(DataInfoFilePath((data_ / "0001").string()), file));
    EXPECT_EQ(SjisToUtf8(file.dataListName), "オルヴァン本社");
    EXPECT_EQ(file.updateLock, 1);
    // No message box came up during the whole run.
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
}

// A screen lower than the details (a large scale on a small screen): the
// window takes the free height, its fields scroll, OK stays in sight.
TEST_F(DataSyosaiInfoBoxTest, OnALowScreenTheFieldsScrollAndOkStaysInSight) {
    OpenSelection([](TDataSentakuBox& box, QTableView&) {
        bool seen = false;
        {
            auto details = test::WhenModal::Of<TDataSyosaiInfoBox>([&](TDataSyosaiInfoBox* d) {
                seen = true;
                // At 320 pixels, this screen area is lower than the dialog's preferred height, as
                // the next line asserts.
                const QRect low(0, 0, 800, 320);
                ASSERT_GT(d->sizeHint().height(), low.height()) << "the case needs a taller window";
                EXPECT_TRUE(FitToScreen(d, low));
                // A window manager answers the new size when it gets to it.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return d->frameGeometry().height() <= low.height(); }, 3000))
                    << d->frameGeometry().height();
                auto* ok = d->findChild<QPushButton*>("ok");
                // OK's rectangle is mapped into the dialog's coordinates so that it can be
                // compared with the dialog's own rect.
                const QRect okInBox(ok->mapTo(d, QPoint(0, 0)), ok->size());
                EXPECT_TRUE(d->rect().contains(okInBox));
                // The last fact is drawn whole once scrolled to.
                auto* last = d->findChild<QLabel*>("siwake");
                // A label at least as tall as its hint has not been squashed to fit, so the scroll
                // area takes the overflow.
                EXPECT_GE(last->height(), last->sizeHint().height());
                auto* fields = d->findChild<QScrollArea*>("fields");
                ASSERT_NE(fields, nullptr);
                fields->ensureWidgetVisible(last);
                // Events are processed so the scroll is applied before the visible region is read.
                // A region equal to the whole rect means no part of the label is clipped.
                QApplication::processEvents();
                EXPECT_EQ(last->visibleRegion(), QRegion(last->rect()));
                // reject closes the details without saving.
                d->reject();
            });
            QTest::mouseClick(box.findChild<QPushButton*>("info"), Qt::LeftButton);
        }
        EXPECT_TRUE(seen);
        box.reject();
    });
}

}  // namespace
}  // namespace rendo
