// The progress window: a caption, a busy indicator and one line of text while
// a long step runs. The window that was active when it opened (or the owner
// given) is disabled until it closes. It cannot be closed, minimised or
// maximised by the window system; a try at closing one without a cancel
// button says that the work cannot be cancelled.
//
// Objects by name: "progressWindow", "progressBusy", "progressText",
// "progressCancel", "progressNote".
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "controls/Progress.h"

class QLabel;
class QPushButton;

namespace rendo {

class BusyIndicator;

class TxAnimeProgressDialog : public IProgressView {
public:
    // owner: the window to disable; nullptr takes the active window at
    // each fresh showing.
    explicit TxAnimeProgressDialog(QWidget* owner = nullptr);
    ~TxAnimeProgressDialog() override;
    TxAnimeProgressDialog(const TxAnimeProgressDialog&) = delete;
    TxAnimeProgressDialog& operator=(const TxAnimeProgressDialog&) = delete;

    void Show(const ProgressLook& look) override;
    void SetText(const std::string& text) override;
    void StopAnimation() override;
    // Lets pending events run first, so that a click on the button counts.
    bool CancelRequested() override;
    void Close() override;
    void Hide() override;
    void Restore() override;
    void RunEvents(std::chrono::milliseconds most) override;
    void Wake() override;

    void SetOwner(QWidget* owner) { owner_ = owner; }
    // The window while it is shown, else nullptr.
    QWidget* window() const { return window_.get(); }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* label() const { return label_; }
    // The line that says the work cannot be cancelled.
    QLabel* note() const { return note_; }
    bool animating() const;
    // How often the indicator has moved on since the window was made.
    int turns() const;

private:
    class Guard;
    void Build();
    // The operator or the window system tried to close the window.
    void CloseAttempt();

    QPointer<QWidget> owner_;
    QPointer<QWidget> parent_;
    bool parentDisabled_ = false;
    bool cancelRequested_ = false;
    bool hidden_ = false;
    bool animateOnRestore_ = false;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<Guard> guard_;
    BusyIndicator* busy_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Where Wake() posts, from any thread.
    QObject* const waker_;
};

}  // namespace rendo
