#include "controls/gui/FitToScreen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace rendo {

namespace {

// What a scrolling view keeps when the window must shrink.
constexpr int kLeastViewSide = 120;

// Room for the window manager's frame where it is not known yet.
constexpr int kLeastBorder = 4;
constexpr int kLeastTitleBar = 32;

QSize FrameSize(const QWindow* handle) {
    const QMargins m = handle->frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The window manager's frame: known once the window was shown; before, the
// frame of another window on show, else a title bar and borders of at least
// the style's size.
QSize FrameOf(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible())
        return FrameSize(handle);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QWindow* handle = other->windowHandle();
        if (other != window && other->isVisible() && handle && !FrameSize(handle).isNull())
            return FrameSize(handle);
    }
    const QStyle* style = window->style();
    const int border =
        std::max(style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window), kLeastBorder);
    const int title =
        std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), kLeastTitleBar);
    return {2 * border, title + border};
}

QRect FreeAreaOf(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

QSize FittedSize(const QSize& wanted, const QSize& frame, const QRect& available) {
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    return wanted.boundedTo(room);
}

bool FitToScreen(QWidget* window) {
    return FitToScreen(window, FreeAreaOf(window));
}

bool FitToScreen(QWidget* window, const QRect& available) {
    if (!window || available.isEmpty()) return false;
    window->ensurePolished();
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
    const QSize fitted = FittedSize(wanted, FrameOf(window), available);
    if (fitted == wanted) return false;
    for (QAbstractScrollArea* view : window->findChildren<QAbstractScrollArea*>())
        view->setMinimumSize(view->minimumSize().boundedTo(QSize(kLeastViewSide, kLeastViewSide)));
    // The layout no longer fixes the window at its wish; the window keeps
    // its fitted size, which the operator cannot change either.
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    window->setFixedSize(fitted);
    return true;
}

}  // namespace rendo
