// A wizard window on a copy of the demo books, driven through its real
// widgets and dialogs; the boxes are answered by the recording messenger.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/LinkRoad.h"
#include "app/gui/WizardWindow.h"
#include "controls/Progress.h"
#include "controls/gui/AnimeProgressDialog.h"
#include "datalist/gui/DataSentakuBox.h"
#include "support/DemoInstall.h"
#include "support/TestSupport.h"
#include "ui/WhenModal.h"

namespace rendo {

// The batch program on the same books, with the same choices.
inline int RunBatch(const std::string& args, std::string& output) {
    return test::RunCommand("ORVANE_PASSWORD=Kanri10 " + std::string(RENDO_BIN_DIR) +
                                "/orvane-rendo-batch " + args + " 2>&1 </dev/null",
                            output);
}

class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDataSentakuBox();
        previousProgress_ = SetProgressView(&progress_);
    }
    void TearDown() override { SetProgressView(previousProgress_); }

    // The logon box answered with operator 10 typed on the keyboard.
    void LogOn(WizardWindow& window) {
        auto answer = test::WhenModal::Of<QDialog>([](QDialog* box) {
            QLineEdit* code = nullptr;
            QLineEdit* password = nullptr;
            for (QLineEdit* field : box->findChildren<QLineEdit*>()) {
                if (field->echoMode() == QLineEdit::Password)
                    password = field;
                else if (!code)
                    code = field;
            }
            ASSERT_TRUE(code && password);
            code->setFocus();
            QTest::keyClicks(code, "10");
            QTest::keyClicks(password, "Kanri10");
            // Enter in the password field goes to OK; Enter there logs on.
            QTest::keyClick(password, Qt::Key_Return);
            // The dialog's own focus: the application's may be nowhere while
            // the window system has not activated the box yet.
            QWidget* ok = box->focusWidget();
            ASSERT_NE(ok, nullptr);
            ASSERT_NE(ok, password) << "Enter in the password field goes to OK";
            QTest::keyClick(ok, Qt::Key_Return);
        });
        ASSERT_TRUE(window.Logon());
    }

    // The data selection: the row of folder found by typing its code, taken
    // with Enter.
    void Choose(WizardWindow& window, const std::string& folder) {
        auto answer = test::WhenModal::Of<TDataSentakuBox>([folder](TDataSentakuBox* box) {
            TDataSentakuController& list = box->Controller();
            int row = -1;
            for (int i = 0; i < list.RowCount(); ++i)
                if (list.Row(i).DataFolder == folder) row = i;
            ASSERT_GE(row, 0) << folder;
            // Typing the code finds the first row whose code starts with it;
            // the arrows go on from there.
            const std::string code = list.Row(row).DATACODE;
            QTest::keyClicks(box->Grid(), QString::fromStdString(code));
            for (int waited = 0; !list.SearchText().empty() && waited < 3000; waited += 20)
                QTest::qWait(20);
            EXPECT_EQ(list.Row(list.Current()).DATACODE.rfind(code, 0), 0u);
            for (int i = 0; i < list.RowCount() && list.Current() != row; ++i)
                QTest::keyClick(box->Grid(), list.Current() < row ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(list.Current(), row);
            QTest::keyClick(box->Grid(), Qt::Key_Return);
        });
        window.selectButton()->click();
    }

    static void Next(WizardWindow& window) { window.nextButton()->click(); }

    // Shown, logged on, the demo corporation chosen and the whole year
    // taken: the file's page.
    void ToFilePage(WizardWindow& window) {
        window.show();
        LogOn(window);
        Next(window);
        Choose(window, inst.data("0001"));
        Next(window);
        Next(window);
        ASSERT_EQ(window.currentPage(), "page4");
    }

    test::DemoInstall inst;
    test::RecordingMessenger rec;
    TxAnimeProgressDialog progress_;
    IProgressView* previousProgress_ = nullptr;
};

}  // namespace rendo
