#include <QApplication>

#include "app/StartupController.h"
#include "app/gui/WizardWindow.h"
#include "controls/gui/QtMessenger.h"
#include "platform/SpecialFolders.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    rendo::QtMessenger messenger;
    rendo::SetMessenger(&messenger);

    std::vector<std::string> args(argv + 1, argv + argc);
    rendo::StartupController app(rendo::platform::ProgramFilePath());
    if (!app.AcquireInstance()) return app.exitCode;
    QApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    if (!app.CreateState(args) || !app.InitEnvironment()) {
        app.Finish();
        return app.exitCode;
    }
    rendo::WizardWindow window(app);
    window.show();
    qapp.exec();
    app.Finish();
    return app.exitCode;
}
