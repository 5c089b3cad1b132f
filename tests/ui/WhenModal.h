// Answers a modal box from the event loop the box runs: waits for it to
// appear, acts on it, and fails the test instead of hanging when no box
// comes or the action leaves it open.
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
        : act_(std::move(act)), timeoutMs_(timeoutMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    ~WhenModal() {
        timer_.stop();
        if (!acted_) ADD_FAILURE() << "no modal box appeared";
    }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!acted_) {
            if (modal) {
                acted_ = true;
                box_ = modal;
                clock_.restart();
                act_(modal);
            } else if (clock_.elapsed() > timeoutMs_) {
                timer_.stop();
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
