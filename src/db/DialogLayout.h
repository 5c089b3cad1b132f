// Where a secondary dialog goes and how large it draws: pure rules over the
// fonts, the screen and the rectangles, so that the window only applies them.
#pragma once

namespace rendo {

// The size every dialog is designed at: the main window's font size.
inline constexpr int kBaseFontSize = 10;
// Pixels per inch of the design.
inline constexpr int kDesignDpi = 96;

// A dialog grows by n / r; columns and row heights are set to v * n / 96.
struct TDialogScale {
    int p = 100;         // dialog font to base font, in percent
    int n = kDesignDpi;  // the dialog's resolution after scaling
    int r = kDesignDpi;  // the resolution it was designed for on this screen
};

// The scale of a dialog drawn in the operator's font size on a screen of
// screenDpi pixels per inch.
TDialogScale DialogScale(int dialogFontSize, int baseFontSize, int screenDpi);

// A design length (column width, row height) at the scaled resolution n.
int ScaleToDpi(int value, int n);

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

struct TPlacement {
    int left = 0, top = 0;
    // Centre the dialog on the screen when it shows (left and top are then 0).
    bool centred = false;
};

// Placement kind 2 centres the dialog over the main window; any other kind
// on the screen.
inline constexpr int kPlaceOverMainWindow = 2;

// The dialog's position. A dialog shown before (not firstPlacement) keeps a
// position whose top-left corner lies inside the work area. mainWindow is
// null when the main window is not showing. The result always keeps the
// dialog inside the work area as far as its size allows.
TPlacement PlaceWindow(int kind, bool firstPlacement, const TRect& dialog, const TRect* mainWindow,
                       const TRect& workArea);

}  // namespace rendo
