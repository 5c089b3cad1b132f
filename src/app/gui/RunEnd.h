// How the wizard program is ended from outside: by a signal, or by losing
// its display. Either way the run goes through its closing sequence.
#pragma once

class QWidget;

namespace rendo {

class TLinkRoad;

// After the first cancel signal, on the window's thread: every modal loop
// ends (each open dialog and box is rejected, the logon box included) and
// the window closes; a box opened after that, up to the program's end, is
// closed as soon as it shows, so that nothing waits for an operator who
// asked to stop.
void EndEveryWindow(QWidget* window);

// For its life: when the display connection breaks (the xcb platform plugin
// says "The X11 connection broke" and calls exit(), skipping the end of
// main), the road's closing sequence runs first, as cancelled and without a
// window: its messages go to standard error.
class ClosingAtExit {
public:
    explicit ClosingAtExit(TLinkRoad& road);
    ~ClosingAtExit();
    ClosingAtExit(const ClosingAtExit&) = delete;
    ClosingAtExit& operator=(const ClosingAtExit&) = delete;
};

}  // namespace rendo
