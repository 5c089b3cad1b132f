// The data dialogs on the desktop, driven by keys that come from the window
// system as an operator's keyboard sends them (a press, then a release),
// with the window manager deciding which window has them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "datalist/DataKensakuJyoken.h"
#include "datalist/DefStatements.h"
#include "datalist/gui/DataListKensakuBox.h"
#include "datalist/gui/DataSentakuBox.h"
#include "desktop/Desktop.h"
#include "support/TestSupport.h"
#include "ui/SyosaiUiBooks.h"
#include "ui/WhenModal.h"

namespace rendo::desktop {
namespace {

class DialogKeysDesktopTest : public test::SyosaiUiBooks {
protected:
    void SetUp() override {
        if (!Problem().empty()) RENDO_SKIP_OR_FAIL_IN_CI(Problem(), "");
        SyosaiUiBooks::SetUp();
        RegisterDataSentakuBox();
    }

    // xdotool's key commands through the window system; then what they
    // made runs here.
    static void Send(const std::string& commands) {
        X("xdotool " + commands);
        QTest::qWait(300);
    }
};

TEST_F(DialogKeysDesktopTest, EscWithAnOpenDropDownClosesOnlyTheDropDown) {
    TDataKensakuRec rec = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(rec));
    bool dropped = false;
    bool dropDownClosed = false;
    bool dialogStayed = false;
    {
        test::WhenModal act(
            [&](QWidget* box) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(box));
                auto* kind = box->findChild<QComboBox*>("kind");
                ASSERT_TRUE(kind);
                kind->setFocus();
                Send("key alt+Down");
                for (int waited = 0; !kind->view()->isVisible() && waited < 3000; waited += 50)
                    QTest::qWait(50);
                dropped = kind->view()->isVisible();
                if (!dropped) return;
                // An operator's press lasts a moment; the release comes once the
                // drop-down has closed.
                Send("keydown Escape sleep 0.15 keyup Escape");
                dropDownClosed = !kind->view()->isVisible();
                dialogStayed = box->isVisible();
                // Then Esc alone gives the dialog up.
                if (box->isVisible()) Send("key Escape");
            },
            15000);
        EXPECT_FALSE(EditSearchConditions(nullptr, rec));
    }
    ASSERT_TRUE(dropped) << "Alt+Down opened no drop-down";
    EXPECT_TRUE(dropDownClosed);
    EXPECT_TRUE(dialogStayed) << "Esc closed the dialog under the drop-down";
}

// Every button of the selection that can be used on the current row, and
// the automatic-share box, can be reached with Tab.
TEST_F(DialogKeysDesktopTest, TabReachesEveryButtonTheRowAllows) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // statements on the system database
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"a data set kept on the shared drive",
         {},
         {"info", "refresh", "sharedFetch", "autoShare"}},
        {"a data set fetched from the shared drive",
         {"UPDATE DATALIST SET KYOYULOCK=1 WHERE REC=9"},
         {"info", "refresh", "sharedStore", "autoShare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExecDef(c.before);
        std::set<std::string> focused;
        const auto connection =
            QObject::connect(qApp, &QApplication::focusChanged, [&focused](QWidget*, QWidget* now) {
                if (now) focused.insert(now->objectName().toStdString());
            });
        const std::string slot = Slot("0009");
        OpenSelection([&](TDataSentakuBox& box, QTableView& grid) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            TDataSentakuController& list = box.Controller();
            int row = -1;
            for (int i = 0; i < list.RowCount(); ++i)
                if (list.Row(i).DataFolder == slot) row = i;
            ASSERT_GE(row, 0);
            grid.setFocus();
            grid.selectRow(row);
            QTest::qWait(100);
            for (const std::string& name : c.reached) {
                auto* w = box.findChild<QWidget*>(QString::fromStdString(name));
                ASSERT_TRUE(w) << name;
                ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name << " cannot be used here";
            }
            focused.clear();
            std::string tabs = "key --delay 80";
            for (int i = 0; i < 30; ++i) tabs += " Tab";
            Send(tabs);
            box.reject();
        });
        QObject::disconnect(connection);
        std::string went = focused.empty() ? " nowhere: Tab never moved it" : "";
        for (const std::string& name : focused) went += " " + (name.empty() ? "(unnamed)" : name);
        for (const std::string& name : c.reached)
            EXPECT_TRUE(focused.contains(name))
                << name << " never had the focus; it went to" << went;
    }
}

}  // namespace
}  // namespace rendo::desktop
