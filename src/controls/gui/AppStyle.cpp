/*
 * Wraps the current platform style in a proxy that sets the password character and adds a dotted
 * focus frame to push buttons. It then marks each window that gains focus, so that the styles draw
 * the focus there too. InstallAppStyle does this once and needs the QApplication to exist.
 */
#include "controls/gui/AppStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace rendo {

namespace {

class AppStyle : public QProxyStyle {
public:
    explicit AppStyle(const QString& base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        // The default button's frame alone does not say where the focus is.
        const QRect inside =
            subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(1, 1, -2, -2);
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(inside);
        painter->restore();
    }
};

}  // namespace

void InstallAppStyle() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QApplication::setStyle(new AppStyle(QApplication::style()->name()));
    // The styles draw the focus while the window carries this attribute; Qt
    // sets it only for Tab and shortcut moves.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A window that is already marked needs no repaint.
        if (!now) return;
        QWidget* window = now->window();
        if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        window->update();
    });
    // The widget that held focus before installation got no focusChanged, so its window is marked
    // here.
    if (QWidget* focused = QApplication::focusWidget())
        focused->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace rendo
