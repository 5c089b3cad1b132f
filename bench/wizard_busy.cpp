// The windows during a whole wizard run, as the operator sees them: how long
// a progress window stays blank, and how long the windows' thread is held.
// The same steps as the program's main, on the books named by the
// environment (ORVANE_COMMON_APPDATA...): logon as operator 10, data set
// 0001, the whole year, a link file in the Documents folder, finish.
//
// Prints one figure a line:
//   progress_paint_ms <caption> <ms>  from the progress window's show to the
//                                     first paint of its text once the window
//                                     system has put it on the screen (each
//                                     window; -1: never)
//   progress_turns <caption> <n>      how often its indicator was painted
//   progress_block_ms <caption> <ms>  the longest time without a tick while
//                                     it was on the screen
//   block_ms <ms> <from> -> <to>      every gap over 50 ms between two ticks
//                                     of a 5 ms timer, from the logon box to
//                                     the end of the closing sequence, and
//                                     what was on the screen before and after
//   longest_block_ms <ms>             the longest of them
//   blocks_over_100ms <n>             gaps over 100 ms
// Exit status 0 when the run wrote its file, else 1.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/LinkRoad.h"
#include "app/gui/LogonBox.h"
#include "app/gui/UiSetup.h"
#include "app/gui/WizardWindow.h"
#include "controls/gui/MessageDialog.h"
#include "datalist/gui/DataSentakuBox.h"
#include "env/AppEnvironment.h"
#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace {

constexpr int kTickMs = 5;
constexpr int kWatchdogMs = 120000;

// Every progress window: shown, its text painted, its indicator's turns.
class ProgressWatch : public QObject {
public:
    struct Window {
        std::string caption;
        double paintMs = -1;
        int turns = 0;
        qint64 shownNs = 0;
        qint64 goneNs = -1;  // closed, or put out of a box's way
    };
    explicit ProgressWatch(QElapsedTimer& clock) : clock_(clock) {}
    std::vector<Window> windows;

    // The caption on the screen now, or "".
    static QWidget* Shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("progressWindow") && w->isVisible()) return w;
        return nullptr;
    }

protected:
    // A paint before the window system has shown the window reaches nothing.
    static bool OnScreen(QWidget* w) {
        return w->window()->windowHandle() && w->window()->windowHandle()->isExposed();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QString name = watched->objectName();
        if (name == QLatin1String("progressWindow") && event->type() == QEvent::Show &&
            watched != current_) {
            current_ = watched;
            shownAt_ = clock_.nsecsElapsed();
            windows.push_back(
                {static_cast<QWidget*>(watched)->windowTitle().toStdString(), -1, 0, shownAt_});
            painted_ = false;
        } else if (name == QLatin1String("progressText") && event->type() == QEvent::Paint &&
                   !painted_ && !windows.empty() && OnScreen(static_cast<QWidget*>(watched))) {
            painted_ = true;
            windows.back().paintMs = (clock_.nsecsElapsed() - shownAt_) / 1e6;
        } else if (name == QLatin1String("progressBusy") && event->type() == QEvent::Paint &&
                   !windows.empty()) {
            ++windows.back().turns;
        } else if ((event->type() == QEvent::Hide || event->type() == QEvent::Destroy) &&
                   watched == current_) {
            // A box over it hides it for a while: the rest is the box's time.
            if (windows.back().goneNs < 0) windows.back().goneNs = clock_.nsecsElapsed();
            if (event->type() == QEvent::Destroy) current_ = nullptr;
        }
        return false;
    }

private:
    QElapsedTimer& clock_;
    QObject* current_ = nullptr;
    qint64 shownAt_ = 0;
    bool painted_ = false;
};

// The longest gap between ticks, and what was shown then.
class BlockWatch {
public:
    explicit BlockWatch(QElapsedTimer& clock) : clock_(clock) {}
    // The longest time without a tick between from and to.
    double LongestWithin(qint64 from, qint64 to) const {
        qint64 last = from;
        qint64 longest = 0;
        for (qint64 t : ticks_) {
            if (t <= from) continue;
            if (t >= to) break;
            longest = std::max(longest, t - last);
            last = t;
        }
        return std::max(longest, to - last) / 1e6;
    }
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        ticks_.push_back(now);
        const std::string where = Where();
        if (last_ >= 0) {
            const double gap = (now - last_) / 1e6;
            if (gap > 100) ++over100;
            if (gap > kShownGapMs) gaps.push_back({gap, lastWhere_ + " -> " + where});
        }
        last_ = now;
        lastWhere_ = where;
    }
    static constexpr double kShownGapMs = 50;
    int over100 = 0;
    std::vector<std::pair<double, std::string>> gaps;  // over kShownGapMs, in order

private:
    static std::string Where() {
        if (QWidget* p = ProgressWatch::Shown())
            return "progress:" + p->windowTitle().toStdString();
        if (QWidget* m = QApplication::activeModalWidget())
            return std::string("modal:") + m->metaObject()->className();
        return "wizard";
    }
    QElapsedTimer& clock_;
    qint64 last_ = -1;
    std::string lastWhere_;
    std::vector<qint64> ticks_;
};

void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    const auto ui = rendo::SetUpUi();
    QElapsedTimer clock;
    clock.start();
    ProgressWatch progress(clock);
    qapp.installEventFilter(&progress);
    BlockWatch blocks(clock);
    bool failed = false;

    std::vector<std::string> args(argv + 1, argv + argc);
    rendo::TLinkRoad road(rendo::platform::ProgramFilePath());
    // Answers whatever modal window is up; the same timer measures the gaps.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        blocks.Tick();
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<rendo::TLogonBox*>(modal)) {
            if (box->codeField()->text().isEmpty()) {
                box->codeField()->setText(QStringLiteral("10"));
                box->passwordField()->setText(QStringLiteral("Kanri10"));
                box->okButton()->click();
            }
        } else if (auto* list = qobject_cast<rendo::TDataSentakuBox*>(modal)) {
            const std::string folder =
                rendo::JoinPath(rendo::AppEnvironment().systemFolder, "0001");
            rendo::TDataSentakuController& c = list->Controller();
            for (int i = 0; i < c.RowCount(); ++i)
                if (c.Row(i).DataFolder == folder) c.SetCurrent(i);
            Key(list->Grid(), Qt::Key_Return);
        } else if (auto* box = qobject_cast<rendo::MessageDialog*>(modal)) {
            std::fprintf(stderr, "wizard_busy: box answered: %s\n",
                         box->windowTitle().toStdString().c_str());
            box->done(rendo::mrOk);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        std::fprintf(stderr, "wizard_busy: no end after %d s\n", kWatchdogMs / 1000);
        failed = true;
        QApplication::closeAllWindows();
        QApplication::exit(1);
    });
    watchdog.start(kWatchdogMs);

    rendo::RunOutcome outcome = rendo::RunOutcome::Failed;
    try {
        QApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
        if (!road.Start(args)) throw std::runtime_error("the start-up refused to run");
        rendo::WizardWindow window(road);
        window.show();
        tick.start(kTickMs);
        if (!window.Logon()) throw std::runtime_error("the logon did not succeed");
        // Each step once the one before has run its course.
        const auto step = [&](int ms, auto f) { QTimer::singleShot(ms, &window, f); };
        step(100, [&] {
            window.nextButton()->click();
            window.selectButton()->click();  // runs the selection and the opening
            window.nextButton()->click();    // page 3
            window.nextButton()->click();    // page 4
            window.fileField()->setText(QStringLiteral("wizard-busy.xml"));
            window.nextButton()->click();  // page 5
            window.nextButton()->click();  // finish
        });
        qapp.exec();
        outcome = road.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wizard_busy: %s\n", e.what());
        failed = true;
        road.Fail();
        road.Close();
    }
    blocks.Tick();
    tick.stop();
    if (outcome != rendo::RunOutcome::Created) failed = true;

    for (const auto& w : progress.windows) {
        std::printf("progress_paint_ms %s %.1f\n", w.caption.c_str(), w.paintMs);
        std::printf("progress_turns %s %d\n", w.caption.c_str(), w.turns);
        std::printf("progress_block_ms %s %.1f\n", w.caption.c_str(),
                    blocks.LongestWithin(w.shownNs, w.goneNs < 0 ? w.shownNs : w.goneNs));
    }
    double longest = 0;
    for (const auto& [ms, where] : blocks.gaps) {
        std::printf("block_ms %.1f %s\n", ms, where.c_str());
        if (ms > longest) longest = ms;
    }
    std::printf("longest_block_ms %.1f\n", longest);
    std::printf("blocks_over_100ms %d\n", blocks.over100);
    return failed ? 1 : 0;
}
