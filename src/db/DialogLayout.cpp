/*
 * Computes dialog scaling and placement. DialogScale turns font sizes and screen DPI into a
 * percentage p and a target DPI n, which ScaleToDpi applies to design values; PlaceWindow picks a
 * position inside the work area.
 */
#include "db/DialogLayout.h"

#include <cmath>

namespace rendo {

namespace {

// Halves to the even neighbour, as the scaling of the accounting product
// rounds its percentages.
long long RoundHalfEven(double v) {
    // nearbyint follows the current rounding mode, to nearest even by default: 2.5 gives 2, 3.5
    // gives 4.
    return static_cast<long long>(std::nearbyint(v));
}

long long RoundHalfAway(double v) {
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<long long>(std::round(v));
}

}  // namespace

TDialogScale DialogScale(int dialogFontSize, int baseFontSize, int screenDpi) {
    TDialogScale s;
    if (screenDpi <= 0) screenDpi = kDesignDpi;
    s.r = baseFontSize == kBaseFontSize ? screenDpi : kDesignDpi;
    const long long a = RoundHalfEven(double(dialogFontSize) * screenDpi / kDesignDpi);
    const long long b = RoundHalfEven(double(baseFontSize) * screenDpi / kDesignDpi);
    // A font size that rounds to zero leaves n at r.
    if (a <= 0 || b <= 0) {
        s.n = s.r;
        return s;
    }
    // At the design DPI, a 12-point dialog font against a 10-point base gives p = 120.
    s.p = static_cast<int>(RoundHalfEven(double(a) / double(b) * 100.0));
    // Four decimals first, so that 96 * 1.15 = 110.39999... still counts as 110.4.
    const double fourDecimals = std::round(double(s.r) * s.p / 100.0 * 10000.0) / 10000.0;
    s.n = static_cast<int>(RoundHalfAway(fourDecimals));
    return s;
}

int ScaleToDpi(int value, int n) {
    return static_cast<int>(RoundHalfAway(double(value) * n / kDesignDpi));
}

TPlacement PlaceWindow(int kind, bool firstPlacement, const TRect& dialog, const TRect* mainWindow,
                       const TRect& workArea) {
    const int r = workArea.right();
    const int b = workArea.bottom();
    // Strict bounds: a dialog whose corner sits exactly on the work area's left or top edge is
    // placed anew.
    if (!firstPlacement && dialog.left > workArea.left && dialog.left < r &&
        dialog.top > workArea.top && dialog.top < b) {
        return {dialog.left, dialog.top, false};
    }
    TPlacement place;
    if (kind == kPlaceOverMainWindow && mainWindow) {
        place.left = mainWindow->left +
                     static_cast<int>(RoundHalfEven((mainWindow->width - dialog.width) / 2.0));
        place.top = mainWindow->top +
                    static_cast<int>(RoundHalfEven((mainWindow->height - dialog.height) / 2.0));
    } else {
        place.centred = true;
    }
    auto clampLow = [&] {
        if (place.left < workArea.left) place.left = workArea.left;
        if (place.top < workArea.top) place.top = workArea.top;
    };
    clampLow();
    // Low, high, then low again: a dialog 1000 wide in a work area from 0 to 800 goes to -200,
    // then 0.
    if (place.left + dialog.width > r) place.left = r - dialog.width;
    if (place.top + dialog.height > b) place.top = b - dialog.height;
    clampLow();
    return place;
}

}  // namespace rendo
