#include "controls/gui/QtMessenger.h"

#include <QApplication>

#include "controls/gui/MessageDialog.h"

namespace rendo {

MessageReply QtMessenger::Show(const Message& message) {
    MessageDialog box(message, QApplication::activeWindow());
    box.exec();
    return box.reply();
}

}  // namespace rendo
