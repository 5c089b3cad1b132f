/*
 * Picks the active modal widget, else the active window, passing over hidden ones and those freed
 * on close.
 */
#include "controls/gui/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace rendo {

QWidget* DialogOwner() {
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w->isVisible() && !w->testAttribute(Qt::WA_DeleteOnClose)) return w;
    return nullptr;
}

}  // namespace rendo
