// The Qt side of the core's interfaces: message boxes, the progress window
// and the save-file dialog, installed together for the program's life.
#pragma once

#include <memory>

#include "controls/gui/AnimeProgressDialog.h"
#include "controls/gui/QtFileChooser.h"
#include "controls/gui/QtMessenger.h"

namespace rendo {

class QtUi {
public:
    QtUi();
    // Puts back what was installed before.
    ~QtUi();
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    QtMessenger& messenger() { return messenger_; }
    TxAnimeProgressDialog& progress() { return progress_; }
    QtFileChooser& chooser() { return chooser_; }

private:
    QtMessenger messenger_;
    TxAnimeProgressDialog progress_;
    QtFileChooser chooser_;
    IMessenger* previousMessenger_;
    IProgressView* previousProgress_;
    IFileChooser* previousChooser_;
};

// Call once the QApplication exists; keep the result until it ends.
[[nodiscard]] std::unique_ptr<QtUi> InstallQtUi();

}  // namespace rendo
