#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <exception>

#include "app/StartupController.h"
#include "app/gui/WizardWindow.h"
#include "controls/Message.h"
#include "controls/gui/QtMessenger.h"
#include "platform/CancelSignals.h"
#include "platform/SpecialFolders.h"

namespace {

// An exception no handler below took: said, and the run ends as failed.
void ShowUnexpected(const char* what) {
    try {
        rendo::ShowMessage(std::string("予期しないエラーが発生しました。\r") + what,
                           rendo::MsgType::Error, rendo::Btn::Ok);
    } catch (...) {
        std::fprintf(stderr, "orvane-rendo: %s\n", what);
    }
}

// Exceptions thrown inside an event handler reach the event loop here.
class RendoApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            failed = true;
            ShowUnexpected(e.what());
        } catch (...) {
            failed = true;
            ShowUnexpected("unknown exception");
        }
        closeAllWindows();
        return false;
    }
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    // A signal closes the window as its close button would, on the window's
    // own thread; a second one ends the program at once.
    QPointer<rendo::WizardWindow> shown;
    rendo::platform::InstallCancelSignals(
        [&shown] {
            if (!qApp) return;  // not yet: main looks at the request itself
            QMetaObject::invokeMethod(
                qApp,
                [&shown] {
                    if (shown) shown->close();
                },
                Qt::QueuedConnection);
        },
        1);
    RendoApplication qapp(argc, argv);
    rendo::QtMessenger messenger;
    rendo::SetMessenger(&messenger);

    std::vector<std::string> args(argv + 1, argv + argc);
    rendo::StartupController app(rendo::platform::ProgramFilePath());
    try {
        if (!app.AcquireInstance()) return app.exitCode;
        QApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
        if (!app.CreateState(args) || !app.InitEnvironment()) {
            app.Finish();
            return app.exitCode;
        }
        rendo::WizardWindow window(app);
        shown = &window;
        if (rendo::platform::CancelRequested()) {
            app.exitCode = 1;
        } else {
            window.show();
            qapp.exec();
        }
        shown = nullptr;
        if (qapp.failed) app.exitCode = 2;
    } catch (const std::exception& e) {
        ShowUnexpected(e.what());
        app.exitCode = 2;
    } catch (...) {
        ShowUnexpected("unknown exception");
        app.exitCode = 2;
    }
    try {
        app.Finish();
    } catch (...) {
        return 2;
    }
    return app.exitCode;
}
