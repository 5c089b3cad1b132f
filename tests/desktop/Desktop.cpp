/*
 * Gives the desktop tests a view of the X display through the command-line X tools instead of Qt.
 * Every query runs through X, which puts DisplayName into DISPLAY, stops the tool after 30
 * seconds, drops its standard error and reports success only on exit status 0. Problem and
 * DisplayName are shared function-local statics, read on each call, so the display must be set
 * before any query. Windows, Stacking, Geometry and Title parse the tools' text output, while Grab
 * and Shown take pixels from the primary screen.
 */
#include "desktop/Desktop.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

#include "support/TestSupport.h"

namespace rendo::desktop {

std::string& Problem() {
    static std::string problem;
    return problem;
}

std::string& DisplayName() {
    static std::string display;
    return display;
}

// The output is handed back even when the tool failed or timed out.
bool X(const std::string& command, std::string* out) {
    std::string output;
    const int status = test::RunCommand(
        "DISPLAY=" + DisplayName() + " timeout 30 " + command + " 2>/dev/null", output);
    if (out) *out = output;
    return status == 0;
}

std::vector<Window> Windows(const std::string& title) {
    std::string out;
    // A failed search leaves the output empty, so the result is just an empty list.
    X("xdotool search --onlyvisible --name '" + title + "'", &out);
    std::vector<Window> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) found.push_back(std::stoul(line));
    return found;
}

Window WaitForWindow(const std::string& title, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The loop body runs before the first time check, so a zero limit still looks once; it polls
    // every 50 ms.
    do {
        const std::vector<Window> found = Windows(title);
        if (!found.empty()) return found.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

std::vector<Window> Stacking() {
    std::string out;
    X("xprop -root -notype _NET_CLIENT_LIST_STACKING", &out);
    std::vector<Window> order;
    // Every hex id in the output counts, e.g. "0x1a00007" becomes 27262983.
    static const std::regex id("0x[0-9a-fA-F]+");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), id); it != std::sregex_iterator();
         ++it)
        order.push_back(std::stoul(it->str(), nullptr, 16));
    return order;
}

QRect Geometry(Window window) {
    std::string out;
    // A failed xwininfo gives an empty rectangle; a missing field reads as 0.
    if (!X("xwininfo -id " + std::to_string(window), &out)) return {};
    const auto field = [&out](const char* name) {
        std::smatch m;
        const std::regex pattern(std::string(name) + ":\\s*(-?[0-9]+)");
        return std::regex_search(out, m, pattern) ? std::stoi(m[1]) : 0;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                 field("Height"));
}

QImage Grab(Window window) {
    const QRect at = Geometry(window);
    // An empty rectangle yields a null image rather than a grab of zero size.
    if (at.isEmpty()) return {};
    // The root's pixels: what the operator sees there, whoever drew them.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::string Title(Window window) {
    std::string out;
    X("xdotool getwindowname " + std::to_string(window), &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string Shown() {
    std::string text = "windows shown:";
    for (const Window w : Windows(".")) text += "\n  " + Title(w);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The picture is named after the running test, or "screen" outside any test.
    const std::string picture = ::testing::TempDir() + "/" +
                                (test ? std::string(test->name()) : std::string("screen")) + ".png";
    // The path is reported only when the save succeeded.
    if (QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture)))
        text += "\nscreen: " + picture;
    return text;
}

void Keys(const std::string& keys) {
    X("xdotool key --delay 60 " + keys);
    // The pause lets the application handle the keys before the caller looks.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

void Type(const std::string& text) {
    X("xdotool type --delay 60 '" + text + "'");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void DesktopTest::SetUp() {
    if (!Problem().empty()) RENDO_SKIP_OR_FAIL_IN_CI(Problem(), "");
}

}  // namespace rendo::desktop
