// The window program's start as the operator sees it: from the process's
// creation to the logon dialog on the screen, then the memory of the wizard
// idle on its first page after the logon. The same steps as the program's
// main, on the books named by the environment (ORVANE_COMMON_APPDATA...).
//
// Prints one figure a line:
//   start_to_logon_ms   process creation to the logon dialog's first paint
//   phases_ms           where the time went, each step from the previous one:
//                       exec (creation to main), qapp, ui, start, window,
//                       box (shown), paint, then logon (not in the figure)
//   vm_hwm_at_logon_kb  the peak before the logon
//   vm_hwm_kb           the peak after ~2 s idle on page 1
//   vm_rss_kb           the resident size then
// Exit status 0 when the logon and the idle page were reached, else 1.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/LinkRoad.h"
#include "app/gui/LogonBox.h"
#include "app/gui/UiSetup.h"
#include "app/gui/WizardWindow.h"
#include "platform/SpecialFolders.h"

namespace {

constexpr int kIdleMs = 2000;
// A run that has not reached the idle page by then is stuck (a box nobody
// answers); it is ended as failed.
constexpr int kWatchdogMs = 60000;

double BootSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The process's creation on the boot clock: field 22 of /proc/self/stat, in
// clock ticks (10 ms here), so the figures err on the long side by up to one
// tick. The name in field 2 may hold blanks, hence the count from its ')'.
double ProcessStartSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) rest >> field;
    return std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

class Clock {
public:
    Clock() : start_(ProcessStartSeconds()), last_(start_) {}
    double SinceStartMs() const { return (BootSeconds() - start_) * 1000.0; }
    void Mark(const char* step) {
        const double now = BootSeconds();
        phases_.emplace_back(step, (now - last_) * 1000.0);
        last_ = now;
    }
    std::string Phases() const {
        std::string s;
        char buf[64];
        for (const auto& [step, ms] : phases_) {
            std::snprintf(buf, sizeof buf, "%s%s=%.1f", s.empty() ? "" : " ", step, ms);
            s += buf;
        }
        return s;
    }

private:
    double start_;
    double last_;
    std::vector<std::pair<const char*, double>> phases_;
};

// Takes the time at the logon dialog's first paint (after the paint pass has
// been flushed), then logs on through its fields.
class LogonWatch : public QObject {
public:
    explicit LogonWatch(Clock& clock) : clock_(clock) {}
    bool painted() const { return painted_; }
    double paintedMs() const { return paintedMs_; }
    long hwmAtLogonKb() const { return hwmAtLogonKb_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted_ || !watched->isWidgetType()) return false;
        auto* box = qobject_cast<rendo::TLogonBox*>(static_cast<QWidget*>(watched)->window());
        if (!box) return false;
        if (event->type() == QEvent::Show && watched == box) clock_.Mark("box");
        if (event->type() != QEvent::Paint) return false;
        painted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, box] {
                paintedMs_ = clock_.SinceStartMs();
                clock_.Mark("paint");
                hwmAtLogonKb_ = StatusKb("VmHWM");
                box->codeField()->setText(QStringLiteral("10"));
                box->passwordField()->setText(QStringLiteral("Kanri10"));
                box->okButton()->click();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    Clock& clock_;
    bool painted_ = false;
    double paintedMs_ = -1;
    long hwmAtLogonKb_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    Clock clock;
    clock.Mark("exec");  // creation to main: loading and relocating the libraries
    QApplication qapp(argc, argv);
    clock.Mark("qapp");
    const auto ui = rendo::SetUpUi();
    clock.Mark("ui");

    LogonWatch watch(clock);
    qapp.installEventFilter(&watch);
    bool failed = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&failed] {
        std::fprintf(stderr, "wizard_start: no idle page after %d s\n", kWatchdogMs / 1000);
        failed = true;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        QApplication::closeAllWindows();
        QApplication::exit(1);
    });
    watchdog.start(kWatchdogMs);

    std::vector<std::string> args(argv + 1, argv + argc);
    rendo::TLinkRoad road(rendo::platform::ProgramFilePath());
    long hwm = -1;
    long rss = -1;
    try {
        QApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
        if (!road.Start(args)) {
            std::fprintf(stderr, "wizard_start: the start-up refused to run\n");
            failed = true;
        } else {
            clock.Mark("start");
            rendo::WizardWindow window(road);
            clock.Mark("window");
            window.show();
            const bool loggedOn = window.Logon();
            clock.Mark("logon");
            if (!loggedOn || failed) {
                std::fprintf(stderr, "wizard_start: the logon did not succeed\n");
                failed = true;
            } else if (window.currentPage() != QStringLiteral("page1")) {
                std::fprintf(stderr, "wizard_start: not on page 1 after the logon\n");
                failed = true;
            } else {
                QTimer::singleShot(kIdleMs, &window, [&] {
                    hwm = StatusKb("VmHWM");
                    rss = StatusKb("VmRSS");
                    window.close();
                });
                qapp.exec();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wizard_start: %s\n", e.what());
        failed = true;
        road.Fail();
    }
    try {
        road.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wizard_start: closing: %s\n", e.what());
        failed = true;
    }
    if (!watch.painted() || hwm < 0) failed = true;

    std::printf("start_to_logon_ms %.1f\n", watch.paintedMs());
    std::printf("phases_ms %s\n", clock.Phases().c_str());
    std::printf("vm_hwm_at_logon_kb %ld\n", watch.hwmAtLogonKb());
    std::printf("vm_hwm_kb %ld\n", hwm);
    std::printf("vm_rss_kb %ld\n", rss);
    return failed ? 1 : 0;
}
