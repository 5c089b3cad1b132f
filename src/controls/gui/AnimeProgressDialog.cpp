#include "controls/gui/AnimeProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "controls/gui/DialogOwner.h"

namespace rendo {

// Stands in for the animation file: a ring of dots, one of them lit,
// turning while events run.
class BusyIndicator : public QWidget {
public:
    explicit BusyIndicator(QWidget* parent) : QWidget(parent) {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % kDots;
            ++turns_;
            update();
        });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool running() const { return timer_.isActive(); }
    int turns() const { return turns_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const QColor lit = palette().color(QPalette::Highlight);
        for (int i = 0; i < kDots; ++i) {
            QColor c = lit;
            c.setAlphaF(i == step_ ? 1.0 : 0.25);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(0, -11), 3.5, 3.5);
            p.rotate(360.0 / kDots);
        }
    }

private:
    static constexpr int kDots = 8;
    QTimer timer_;
    int step_ = 0;
    int turns_ = 0;
};

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 100;
// A fresh window is waited for until it is on the screen, at most this long.
constexpr int kExposeWaitMs = 100;
constexpr const char* kCannotCancel = "この処理は中断できません。終わるまでお待ちください。";
}  // namespace

// The window system's ways out of the window: closing (its close box, Alt+F4,
// Esc) and minimising. Without a cancel button nothing of it ends the work, so
// the window stays and says so; with one, a close is a click on it.
class TxAnimeProgressDialog::Guard : public QObject {
public:
    explicit Guard(TxAnimeProgressDialog& view) : view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_.window_.get()) return false;
        switch (event->type()) {
            case QEvent::Close:
                event->ignore();
                view_.CloseAttempt();
                return true;
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
                view_.CloseAttempt();
                return true;
            case QEvent::WindowStateChange: {
                QWidget* w = view_.window_.get();
                if (w->windowState() &
                    (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                    QTimer::singleShot(0, w, [w] { w->setWindowState(Qt::WindowNoState); });
                return false;
            }
            default:
                return false;
        }
    }

private:
    TxAnimeProgressDialog& view_;
};

namespace {
// Right after a dialog has closed the window system may not have activated
// the window below yet; when it is the only one shown, it is the owner.
QWidget* OnlyWindow(const QWidget* self) {
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == self || !w->isVisible() || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Popup)
            continue;
        if (only) return nullptr;
        only = w;
    }
    return only;
}
}  // namespace

// Wake() posts here, from any thread, to end a wait for events.
class WakeTarget : public QObject {
public:
    bool event(QEvent* e) override { return e->type() == QEvent::User || QObject::event(e); }
};

namespace {
WakeTarget& Waker() {
    // Made on the windows' thread, the first time a view is made.
    static WakeTarget* target = new WakeTarget;
    return *target;
}
}  // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QWidget* owner) : owner_(owner), waker_(&Waker()) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() {
    Close();
}

void TxAnimeProgressDialog::Build() {
    window_ = std::make_unique<QWidget>(nullptr,
                                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window_->setObjectName(QStringLiteral("progressWindow"));
    window_->setFixedSize(kWidth, kHeight);
    busy_ = new BusyIndicator(window_.get());
    busy_->setObjectName(QStringLiteral("progressBusy"));
    busy_->setGeometry(20, 16, 32, 32);
    label_ = new QLabel(window_.get());
    label_->setObjectName(QStringLiteral("progressText"));
    label_->setTextFormat(Qt::PlainText);
    note_ = new QLabel(QString::fromUtf8(kCannotCancel), window_.get());
    note_->setObjectName(QStringLiteral("progressNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setGeometry(20, 70, 340, 16);
    note_->hide();
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), window_.get());
    cancel_->setObjectName(QStringLiteral("progressCancel"));
    cancel_->setGeometry(152, 67, 76, 23);
    QObject::connect(cancel_, &QPushButton::clicked, [this] { cancelRequested_ = true; });
    guard_ = std::make_unique<Guard>(*this);
    window_->installEventFilter(guard_.get());
}

void TxAnimeProgressDialog::CloseAttempt() {
    if (cancel_ && cancel_->isVisible()) {
        cancelRequested_ = true;
        return;
    }
    if (note_) note_->show();
}

void TxAnimeProgressDialog::Show(const ProgressLook& look) {
    const bool fresh = !window_;
    if (fresh) {
        Build();
        cancelRequested_ = false;
        parent_ = owner_ ? owner_.data() : DialogOwner();
        if (!parent_) parent_ = OnlyWindow(window_.get());
        if (parent_) parent_ = parent_->window();
    }
    window_->setWindowTitle(QString::fromStdString(look.caption));
    label_->setText(QString::fromStdString(look.text));
    cancel_->setVisible(look.cancelButton);
    if (look.cancelButton) note_->hide();
    // Without the button the text stands in the middle.
    label_->setGeometry(60, look.cancelButton ? 24 : kHeight / 2 - 8, 300, 16);
    if (fresh) {
        const bool overParent = parent_ && parent_->isVisible() && !parent_->geometry().isEmpty();
        if (overParent) {
            // move() places the frame: the window system's title bar is
            // taken to be as high as the parent's, so that the two client
            // areas share their centre.
            const QPoint frame = parent_->geometry().topLeft() - parent_->frameGeometry().topLeft();
            window_->move(parent_->geometry().center() - window_->rect().center() - frame);
            window_->winId();
            if (parent_->windowHandle())
                window_->windowHandle()->setTransientParent(parent_->windowHandle());
        } else {
            window_->setWindowFlag(Qt::WindowStaysOnTopHint);
            if (QScreen* s = QApplication::primaryScreen())
                window_->move(s->availableGeometry().center() - window_->rect().center());
        }
        // A window the caller disabled already is not ours to enable later.
        if (parent_ && parent_->isEnabled()) {
            parent_->setEnabled(false);
            parentDisabled_ = true;
        }
        busy_->Start();
        window_->show();
        window_->raise();
        // Painted before the caller's work starts: the window system shows
        // it a moment after the request.
        QElapsedTimer waited;
        waited.start();
        while (!window_->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
            QTimer limit;
            limit.setSingleShot(true);
            limit.start(10);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    } else if (hidden_) {
        // A new caption or text while a box waits shows once it has closed.
        return;
    }
    QCoreApplication::processEvents();
    window_->repaint();
}

void TxAnimeProgressDialog::Hide() {
    if (!window_ || hidden_) return;
    hidden_ = true;
    animateOnRestore_ = busy_->running();
    busy_->Stop();
    window_->hide();
}

void TxAnimeProgressDialog::Restore() {
    if (!window_ || !hidden_) return;
    hidden_ = false;
    if (animateOnRestore_) busy_->Start();
    window_->show();
    window_->raise();
    window_->repaint();
}

void TxAnimeProgressDialog::RunEvents(std::chrono::milliseconds most) {
    if (!QCoreApplication::instance()) {
        IProgressView::RunEvents(most);
        return;
    }
    // The timer ends the wait when nothing else comes.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(static_cast<int>(most.count()));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TxAnimeProgressDialog::Wake() {
    QCoreApplication::postEvent(waker_, new QEvent(QEvent::User));
    IProgressView::Wake();
}

void TxAnimeProgressDialog::SetText(const std::string& text) {
    if (!window_) return;
    label_->setText(QString::fromStdString(text));
    label_->repaint();
}

void TxAnimeProgressDialog::StopAnimation() {
    animateOnRestore_ = false;
    if (busy_) busy_->Stop();
}

bool TxAnimeProgressDialog::animating() const {
    return busy_ && busy_->running();
}

int TxAnimeProgressDialog::turns() const {
    return busy_ ? busy_->turns() : 0;
}

bool TxAnimeProgressDialog::CancelRequested() {
    if (window_) QCoreApplication::processEvents();
    return cancelRequested_;
}

void TxAnimeProgressDialog::Close() {
    if (parentDisabled_ && parent_) parent_->setEnabled(true);
    parentDisabled_ = false;
    parent_ = nullptr;
    hidden_ = false;
    busy_ = nullptr;
    label_ = nullptr;
    note_ = nullptr;
    cancel_ = nullptr;
    window_.reset();
    guard_.reset();
}

}  // namespace rendo
