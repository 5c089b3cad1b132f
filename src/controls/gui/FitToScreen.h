// Windows that would be larger than the screen's free area (a small screen,
// or a large scale such as 200 %) are made to fit it: their lists scroll.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace rendo {

// The size a window of size wanted takes when its frame adds frame and the
// free area is available: wanted, cut to what the area leaves.
QSize FittedSize(const QSize& wanted, const QSize& frame, const QRect& available);

// When window, as its layout wants it, does not fit into available (the
// free area of its screen when none is given), its scrolling views give way
// and it takes the fitted size, fixed. Call it before the window is placed.
// True when the window was shrunk.
bool FitToScreen(QWidget* window);
bool FitToScreen(QWidget* window, const QRect& available);

}  // namespace rendo
