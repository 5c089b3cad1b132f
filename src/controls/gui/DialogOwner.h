// The window a box or dialog opens over: the active window while it is
// shown. A dialog that has closed may stay the active window until it is
// freed, and a box parented to it would be freed with it.
#pragma once

class QWidget;

namespace rendo {

QWidget* DialogOwner();

}  // namespace rendo
