/*
 * Installs the Qt messenger, progress view and file chooser, keeping each one it replaces. On
 * destruction it closes the progress window and restores the replaced ones in reverse order.
 */
#include "controls/gui/QtUi.h"

namespace rendo {

QtUi::QtUi()
    : previousMessenger_(SetMessenger(&messenger_)),
      previousProgress_(SetProgressView(&progress_)),
      previousChooser_(SetFileChooser(&chooser_)) {}

QtUi::~QtUi() {
    progress_.Close();
    SetFileChooser(previousChooser_);
    SetProgressView(previousProgress_);
    SetMessenger(previousMessenger_);
}

std::unique_ptr<QtUi> InstallQtUi() {
    return std::make_unique<QtUi>();
}

}  // namespace rendo
