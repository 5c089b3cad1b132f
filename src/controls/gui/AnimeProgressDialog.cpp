#include "controls/gui/AnimeProgressDialog.h"

#include <QApplication>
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
            update();
        });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool running() const { return timer_.isActive(); }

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
};

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 100;
}  // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QWidget* owner) : owner_(owner) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() {
    Close();
}

void TxAnimeProgressDialog::Build() {
    window_ = std::make_unique<QWidget>(nullptr,
                                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window_->setObjectName(QStringLiteral("progressWindow"));
    window_->setFixedSize(kWidth, kHeight);
    busy_ = new BusyIndicator(window_.get());
    busy_->setGeometry(20, 16, 32, 32);
    label_ = new QLabel(window_.get());
    label_->setTextFormat(Qt::PlainText);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), window_.get());
    cancel_->setGeometry(152, 67, 76, 23);
    QObject::connect(cancel_, &QPushButton::clicked, [this] { cancelRequested_ = true; });
}

void TxAnimeProgressDialog::Show(const ProgressLook& look) {
    const bool fresh = !window_;
    if (fresh) {
        Build();
        cancelRequested_ = false;
        parent_ = owner_ ? owner_.data() : DialogOwner();
        if (parent_) parent_ = parent_->window();
    }
    window_->setWindowTitle(QString::fromStdString(look.caption));
    label_->setText(QString::fromStdString(look.text));
    cancel_->setVisible(look.cancelButton);
    // Without the button the text stands in the middle.
    label_->setGeometry(60, look.cancelButton ? 24 : kHeight / 2 - 8, 300, 16);
    if (fresh) {
        const bool overParent = parent_ && parent_->isVisible() && !parent_->geometry().isEmpty();
        if (overParent) {
            window_->move(parent_->geometry().center() - window_->rect().center());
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
    }
    QCoreApplication::processEvents();
    window_->repaint();
}

void TxAnimeProgressDialog::SetText(const std::string& text) {
    if (!window_) return;
    label_->setText(QString::fromStdString(text));
    label_->repaint();
}

void TxAnimeProgressDialog::StopAnimation() {
    if (busy_) busy_->Stop();
}

bool TxAnimeProgressDialog::animating() const {
    return busy_ && busy_->running();
}

bool TxAnimeProgressDialog::CancelRequested() {
    if (window_) QCoreApplication::processEvents();
    return cancelRequested_;
}

void TxAnimeProgressDialog::Close() {
    if (parentDisabled_ && parent_) parent_->setEnabled(true);
    parentDisabled_ = false;
    parent_ = nullptr;
    busy_ = nullptr;
    label_ = nullptr;
    cancel_ = nullptr;
    window_.reset();
}

}  // namespace rendo
