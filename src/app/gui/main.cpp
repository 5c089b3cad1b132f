#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/LinkRoad.h"
#include "app/ProgramStart.h"
#include "app/gui/AppTitle.h"
#include "app/gui/RunEnd.h"
#include "app/gui/UiSetup.h"
#include "app/gui/WizardWindow.h"
#include "controls/Message.h"
#include "db/FbWatchdog.h"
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
    // Before Qt: without a display it would only name its missing plugin.
    switch (rendo::CheckEarlyStart({argv + 1, argv + argc}, true, std::getenv)) {
        case rendo::EarlyStart::Version:
            std::puts(rendo::VersionLine("orvane-rendo").c_str());
            return 0;
        case rendo::EarlyStart::NoDisplay:
            std::fprintf(stderr, "%s\n", rendo::NoDisplayLine());
            return 2;
        case rendo::EarlyStart::Run:
            break;
    }
    // A signal ends every dialog and box and closes the window as its close
    // button would, on the window's own thread; a wait for the server ends at
    // once. A second signal ends the program at once.
    QPointer<rendo::WizardWindow> shown;
    rendo::platform::InstallCancelSignals(
        [&shown] {
            rendo::CancelFbWaits();
            if (!qApp) return;  // not yet: main looks at the request itself
            QMetaObject::invokeMethod(
                qApp, [&shown] { rendo::EndEveryWindow(shown); }, Qt::QueuedConnection);
        },
        1);
    RendoApplication qapp(argc, argv);
    const auto ui = rendo::SetUpUi();

    // What Qt left of the command line.
    std::vector<std::string> args(argv + 1, argv + argc);
    rendo::TLinkRoad road(rendo::platform::ProgramFilePath());
    const rendo::ClosingAtExit closingAtExit(road);
    try {
        rendo::ShowStartingTitle();
        if (road.Start(args)) {
            rendo::ShowExporterTitle(road);
            rendo::WizardWindow window(road);
            shown = &window;
            if (rendo::platform::CancelRequested()) {
                road.Cancel();
            } else {
                rendo::ApplyApplicationTitle(&window);
                window.show();
                if (window.Logon()) qapp.exec();
            }
            shown = nullptr;
            if (qapp.failed) road.Fail();
        }
    } catch (const std::exception& e) {
        ShowUnexpected(e.what());
        road.Fail();
    } catch (...) {
        ShowUnexpected("unknown exception");
        road.Fail();
    }
    try {
        return static_cast<int>(road.Close());
    } catch (...) {
        return 2;
    }
}
