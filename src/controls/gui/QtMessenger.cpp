#include "controls/gui/QtMessenger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace rendo {

int QtMessenger::Show(const Message& m) {
    QMessageBox box(QApplication::activeWindow());
    switch (m.type) {
        case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgType::Information: box.setIcon(QMessageBox::Information); break;
        case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(QString::fromUtf8(MsgCaption(m.type)));
    QString text = QString::fromUtf8(m.text);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);

    struct Entry {
        unsigned flag;
        int result;
    };
    static const Entry order[] = {
        {Btn::Yes, mrYes},         {Btn::YesToAll, mrYesToAll}, {Btn::No, mrNo},
        {Btn::NoToAll, mrNoToAll}, {Btn::Ok, mrOk},             {Btn::All, mrAll},
        {Btn::Abort, mrAbort},     {Btn::Retry, mrRetry},       {Btn::Ignore, mrIgnore},
        {Btn::Cancel, mrCancel},
    };
    const int enter = EnterAnswer(m.buttons);
    const int esc = EscapeAnswer(m.buttons);
    QList<QPair<QAbstractButton*, int>> buttons;
    for (const auto& e : order) {
        if (!(m.buttons & e.flag)) continue;
        auto* b = box.addButton(QString::fromUtf8(ButtonCaption(e.flag)), QMessageBox::ActionRole);
        buttons.append({b, e.result});
        if (e.result == enter) box.setDefaultButton(b);
        if (e.result == esc) box.setEscapeButton(b);
    }
    box.exec();
    for (const auto& [b, result] : buttons)
        if (box.clickedButton() == b) return result;
    return esc;
}

}  // namespace rendo
