// What the window program sets up once its application object exists: the
// Qt side of the message boxes, progress window and file chooser, the
// dialogs opened by name, the fonts, Qt's own texts and the icon.
#pragma once

#include <QIcon>

#include <memory>

namespace rendo {

class QtUi;

// Keep the result until the application ends.
[[nodiscard]] std::shared_ptr<QtUi> SetUpUi();

// The look every window shares: the Japanese face for all texts, Qt's own
// dialogs (the save dialog, the print preview) in Japanese, the focus
// always drawn and the application's icon. Part of SetUpUi.
void ApplyDesktopLook();

// The application's icon.
QIcon AppIcon();

// After the logon: the operator's dialog font, when it is installed here,
// becomes the application's font.
void ApplyOperatorFont();

}  // namespace rendo
