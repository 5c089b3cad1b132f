// Answers a modal box from the event loop the box runs: waits for it to
// appear, acts on it, and fails the test instead of hanging when no box
// comes or the action leaves it open. Keep it alive until the box has run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace rendo::test {

class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000)
        : WhenModal(std::move(act), nullptr, timeoutMs) {}

    // Answers only a box of type T; a box of another type that is still
    // modal when the time is up is closed, so that the test cannot hang.
    template <class T>
    static WhenModal Of(std::function<void(T*)> act, int timeoutMs = 10000) {
        return WhenModal([act](QWidget* w) { act(static_cast<T*>(w)); },
                         [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }, timeoutMs);
    }

    ~WhenModal() {
        timer_.stop();
        if (!acted_) ADD_FAILURE() << "no modal box appeared";
    }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

private:
    WhenModal(std::function<void(QWidget*)> act, std::function<bool(QWidget*)> matches,
              int timeoutMs)
        : act_(std::move(act)), matches_(std::move(matches)), timeoutMs_(timeoutMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!acted_) {
            if (modal && (!matches_ || matches_(modal))) {
                acted_ = true;
                box_ = modal;
                clock_.restart();
                act_(modal);
            } else if (clock_.elapsed() > timeoutMs_) {
                timer_.stop();
                if (modal) modal->close();
            }
            return;
        }
        if (box_ && box_->isVisible() && clock_.elapsed() > timeoutMs_) {
            ADD_FAILURE() << "the box stayed open";
            box_->close();
        }
        if (!box_ || !box_->isVisible()) timer_.stop();
    }

    std::function<void(QWidget*)> act_;
    std::function<bool(QWidget*)> matches_;
    int timeoutMs_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> box_;
    bool acted_ = false;
};

// Where a key goes in the box: the widget that has the focus in it.
inline QWidget* KeyTarget(QWidget* box) {
    QWidget* w = box->focusWidget();
    return w ? w : box;
}

}  // namespace rendo::test
