// What the window program sets up once its application object exists: the
// Qt side of the message boxes, progress window and file chooser, the
// dialogs opened by name, and the fonts.
#pragma once

#include <memory>

namespace rendo {

class QtUi;

// Keep the result until the application ends.
[[nodiscard]] std::shared_ptr<QtUi> SetUpUi();

// After the logon: the operator's dialog font, when it is installed here,
// becomes the application's font.
void ApplyOperatorFont();

}  // namespace rendo
