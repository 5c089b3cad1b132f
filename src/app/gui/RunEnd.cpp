#include "app/gui/RunEnd.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <utility>

#include "app/LinkRoad.h"
#include "controls/BusyWork.h"
#include "controls/Message.h"
#include "controls/Progress.h"

namespace rendo {
namespace {

void CloseEverything(QWidget* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == window || !widget->isVisible()) continue;
        // reject() ends a dialog's own loop whatever its close box would do.
        if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
    }
    // The window's close is a cancel of the run.
    if (window && window->isVisible()) window->close();
}

bool AnyWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) return true;
    return false;
}

TLinkRoad* g_road = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void CloseNow() {
    TLinkRoad* road = std::exchange(g_road, nullptr);
    if (!road) return;
    // The display is gone: nothing may be drawn any more.
    SetMessenger(nullptr);
    SetProgressView(nullptr);
    // A step still at work on its worker ends before the data set goes.
    FinishBusyWork();
    road->Cancel();
    try {
        road->Close();
    } catch (...) {
        std::fputs("orvane-rendo: the closing sequence failed\n", stderr);
    }
    std::fflush(nullptr);
}

// The xcb plugin says so, then calls exit(1) at once: exit's own handlers
// would come after the destructors of objects the closing sequence needs.
void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")))
        CloseNow();
}

}  // namespace

void EndEveryWindow(QWidget* window) {
    const QPointer<QWidget> shown(window);
    CloseEverything(shown);
    // The code after a closed box may open another one.
    // A window closed other than by its close box (the progress window
    // going with its step) never counts as the last one: the program ends
    // once nothing is shown any more.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [shown] {
        CloseEverything(shown);
        if (!AnyWindowShown()) QCoreApplication::quit();
    });
    timer->start(50);
}

ClosingAtExit::ClosingAtExit(TLinkRoad& road) {
    g_road = &road;
    g_previousHandler = qInstallMessageHandler(WatchMessages);
}

ClosingAtExit::~ClosingAtExit() {
    qInstallMessageHandler(g_previousHandler);
    g_road = nullptr;
}

}  // namespace rendo
