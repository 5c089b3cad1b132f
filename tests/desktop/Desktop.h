// The desktop the desktop tests run on: an X display with a window manager
// (openbox) in the ja_JP.UTF-8 locale, found or started by main before the
// application object. What the tests see of it comes from the window system
// itself (xdotool, xprop, xwininfo and the screen's pixels), not from Qt.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <chrono>
#include <string>
#include <vector>

namespace rendo::desktop {

// Why the tests cannot run here; empty when they can.
std::string& Problem();
// ":N", the display the tests and the programs they start use.
std::string& DisplayName();

// Runs an X tool (xdotool, xprop, xwininfo) on the display; its standard
// output in out. False when it failed.
bool X(const std::string& command, std::string* out = nullptr);

using Window = unsigned long;

// The visible windows whose title matches the regular expression.
std::vector<Window> Windows(const std::string& title);
// The first visible window whose title matches, once there is one; 0 when
// none came within the limit.
Window WaitForWindow(const std::string& title,
                     std::chrono::seconds limit = std::chrono::seconds(30));
// The window manager's stacking order of its client windows, bottom first.
std::vector<Window> Stacking();
// The window's inside (without the frame) in screen coordinates.
QRect Geometry(Window window);
// What the screen shows inside the window now.
QImage Grab(Window window);
// A window's title as the window system holds it.
std::string Title(Window window);
// What a failure saw: the titles of the visible windows, and where a
// picture of the whole screen was saved.
std::string Shown();

// Keys and text for the focused window, xdotool's names ("alt+n Return").
void Keys(const std::string& keys);
void Type(const std::string& text);

// A test on the desktop: skipped where it cannot run, failed in CI.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace rendo::desktop
