/*
 * Runs a MessageDialog modally over DialogOwner() and returns its reply after it closes.
 */
#include "controls/gui/QtMessenger.h"

#include <QApplication>

#include "controls/gui/DialogOwner.h"
#include "controls/gui/MessageDialog.h"

namespace rendo {

MessageReply QtMessenger::Show(const Message& message) {
    MessageDialog box(message, DialogOwner());
    box.exec();
    return box.reply();
}

}  // namespace rendo
