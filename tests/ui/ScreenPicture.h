// The README's pictures: with RENDO_SCREENSHOT_DIR set (scripts/screenshots.sh)
// a window is saved there as name.png. On a real display the picture is
// taken from the screen, the window manager's frame included, as the
// operator sees the window; offscreen the window draws itself.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace rendo::test {

inline void SavePicture(QWidget* widget, const char* name) {
    const char* dir = std::getenv("RENDO_SCREENSHOT_DIR");
    if (!dir) return;
    QWidget* window = widget->window();
    QPixmap picture;
    if (QGuiApplication::platformName() == "xcb") {
        window->raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
        // The frame is the window manager's: drawn once it has taken the window.
        QTest::qWait(500);
        const QRect frame = window->frameGeometry();
        picture =
            window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    } else {
        picture = window->grab();
    }
    EXPECT_TRUE(picture.save(QString::fromUtf8(dir) + "/" + name + ".png")) << name;
}

}  // namespace rendo::test
