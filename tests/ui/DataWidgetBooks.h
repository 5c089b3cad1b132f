// A copy of the demo books for the widget tests of the data dialogs: its
// system database open and the administrator of group 10000 on, in
// stand-alone mode unless a test sets otherwise; the environment is put back
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <filesystem>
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

namespace rendo::test {

class DataWidgetBooks : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppEnvironment();
        ProductInfo() = TAppInfoRec{};
        SysSettings() = TSysSettings{};
        CopyDemoBooks(root_.path());
        data_ = Home() / "data";
        std::filesystem::create_directories(root_ / "log");
        AppEnvironmentRec& env = AppEnvironment();
        env = AppEnvironmentRec{};
        env.groupId = 10000;
        env.operatorCode = 100000010;
        env.operatorName = Utf8ToSjis("管理者");
        env.systemFolder = data_.string();
        env.logFolder = (root_ / "log").string();
        DM().IBDatabaseDEF.Open((data_ / "qxaccdef.fdb").string(), FbLogin{"SYSDBA", ""});
    }
    void TearDown() override {
        TDM& dm = DM();
        if (dm.IBTransactionDEF.active()) dm.IBTransactionDEF.Rollback();
        dm.IBDatabaseDEF.Close();
        AppEnvironment() = saved_;
        SysSettings() = TSysSettings{};
    }

    // The data root of the books: data (the system folder and its slots) and log.
    std::filesystem::path Home() const { return root_ / "norvel" / "vadadorozor"; }
    std::string Slot(const char* name) const { return (data_ / name).string(); }

    // Opens the data selection by its name with the wizard's parameters and
    // runs drive on it once it shows. Whatever dialog is still open after
    // 30 s is closed, so that no test can hang.
    static int OpenSelection(const std::function<void(TDataSentakuBox&, QTableView&)>& drive) {
        bool driven = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<TDataSentakuBox*>(QApplication::activeModalWidget());
            if (!box || driven || !box->isVisible()) return;
            driven = true;
            poll.stop();
            drive(*box, *box->Grid());
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(-99);
                else
                    break;
            }
        });
        watchdog.start(30000);
        const int result = NamedDialogLauncher(
            "SzDataSenkaku", true,
            "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=8");
        EXPECT_TRUE(driven);
        return result;
    }

    TempDir root_;
    std::filesystem::path data_;
    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

}  // namespace rendo::test
