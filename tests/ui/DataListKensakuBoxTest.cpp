// The search-conditions dialog driven through its widgets on a copy of the
// demo books: conditions chosen, stored and shown again; OK refusing a name
// the stored conditions cannot hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SyosaiUiBooks.h"
#include "WhenModal.h"
#include "datalist/gui/DataListKensakuBox.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Helpers for driving the dialog: typing Japanese text, stepping through drop-downs and looking up
// child widgets by object name.
class DataListKensakuBoxTest : public test::SyosaiUiBooks {
protected:
    // Japanese text as an input method commits it.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        // The text is first sent as a composition, then a second event carrying only a commit
        // string inserts it, replacing the text that selectAll marked.
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(field, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
    // Moves a drop-down down from its first item with the arrow key.
    static void Choose(QComboBox* box, int item) {
        box->setFocus();
        // Home goes back to the first item, so the number of Down presses equals the target index
        // whatever item was current.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i) QTest::keyClick(box, Qt::Key_Down);
    }
    template <typename T>
    static T* Field(QWidget* box, const char* name) {
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function; a
        // missing widget is reported and null comes back, so callers that dereference it first
        // ASSERT, as with tanto.
        T* field = box->findChild<T*>(name);
        EXPECT_TRUE(field) << name;
        return field;
    }
};

TEST_F(DataListKensakuBoxTest, ConditionsChosenInTheWindowAreStoredAndShownAgain) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(rec));
    // Set before the dialog opens and checked unchanged afterwards, showing the dialog leaves the
    // sort key alone.
    rec.sortKey = 2;

    bool edited = false;
    {
        // The callback runs once the dialog shows while EditSearchConditions waits in its modal
        // loop, and the braces end the watcher before the record is checked.
        test::WhenModal act([&](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "検索条件の設定");
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            auto* tanto = Field<QComboBox>(box, "tanto");
            ASSERT_TRUE(tanto);
            ASSERT_EQ(tanto->count(), 3);
            EXPECT_EQ(tanto->itemText(2), "20:山田　花子");
            // The seventh item of the kind list; the checks after the dialog closes show the codes
            // it is stored as.
            Choose(Field<QComboBox>(box, "kind"), 6);
            auto* code = Field<QLineEdit>(box, "code");
            code->setFocus();
            QTest::keyClicks(code, "a0");
            EXPECT_EQ(box->findChild<QLabel*>("hint")->text(),
                      "入力したコード前方一致（先頭一致）で抽出して表示します。");
            Type(Field<QLineEdit>(box, "name"), "みなと");
            Choose(tanto, 2);
            auto* inUse = Field<QCheckBox>(box, "inUse");
            inUse->setFocus();
            QTest::keyClick(inUse, Qt::Key_Space);
            QTest::mouseClick(Field<QPushButton>(box, "ok"), Qt::LeftButton);
        });
        // Returns true only when OK closed the dialog; the test uses nullptr as the parent.
        edited = EditSearchConditions(nullptr, rec);
    }
    ASSERT_TRUE(edited);
    EXPECT_EQ(rec.DATATYPE, 2);
    EXPECT_EQ(rec.CODETYPE, 4);
    EXPECT_EQ(rec.DATACODE, "a0");
    EXPECT_EQ(SjisToUtf8(rec.DATANAME), "みなと");
    EXPECT_EQ(rec.TANTO, 20);
    EXPECT_EQ(rec.JYOKENUSE, 1);
    EXPECT_EQ(rec.sortKey, 2);
    ASSERT_TRUE(UpdateRecord(rec));

    // A fresh record read back from the books, so the dialog is filled from what UpdateRecord
    // stored, not from the edited copy.
    TDataKensakuRec back = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(back));
    {
        test::WhenModal act([&](QWidget* box) {
            EXPECT_EQ(Field<QComboBox>(box, "kind")->currentText(), "個人(農業)");
            EXPECT_EQ(Field<QLineEdit>(box, "code")->text(), "a0");
            EXPECT_EQ(Field<QLineEdit>(box, "name")->text(), "みなと");
            EXPECT_EQ(Field<QComboBox>(box, "tanto")->currentText(), "20:山田　花子");
            EXPECT_EQ(Field<QComboBox>(box, "version")->currentIndex(), 0);
            EXPECT_TRUE(Field<QCheckBox>(box, "inUse")->isChecked());
            // Esc gives up: the record is left as it was.
            Choose(Field<QComboBox>(box, "kind"), 0);
            QTest::keyClick(test::KeyTarget(box), Qt::Key_Escape);
        });
        EXPECT_FALSE(EditSearchConditions(nullptr, back));
    }
    EXPECT_EQ(back.DATATYPE, 2);
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(DataListKensakuBoxTest, OkKeepsTheWindowOpenOnANameTooLongToStore) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    bool stayed = false;
    {
        test::WhenModal act([&](QWidget* box) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            auto* name = Field<QLineEdit>(box, "name");
            // Each "あ" takes two bytes in Shift_JIS, so 21 of them make 42 bytes, more than
            // DATANAME holds.
            Type(name, QString(21, QChar(0x3042)));  // 21 × "あ": 42 bytes
            QTest::mouseClick(Field<QPushButton>(box, "ok"), Qt::LeftButton);
            // Read right after the click: the refused OK leaves the dialog shown with focus back
            // on the name.
            stayed = box->isVisible();
            EXPECT_TRUE(name->hasFocus());
            Type(name, "みなと");
            QTest::mouseClick(Field<QPushButton>(box, "ok"), Qt::LeftButton);
        });
        EXPECT_TRUE(EditSearchConditions(nullptr, rec));
    }
    EXPECT_TRUE(stayed);
    // Exactly one message, the too-long warning; the second OK with a short name adds none.
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kKensakuNameTooLong});
    EXPECT_EQ(SjisToUtf8(rec.DATANAME), "みなと");
}

}  // namespace
}  // namespace rendo
