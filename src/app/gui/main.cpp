#include <QApplication>

#include "app/gui/WizardWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rendo::WizardWindow window;
    window.show();
    return app.exec();
}
