// The progress window: a caption, a busy indicator and one line of text while
// a long step runs on the window's own thread. The window that was active
// when it opened (or the owner given) is disabled until it closes.
#pragma once

#include <QPointer>
#include <QWidget>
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

    void SetOwner(QWidget* owner) { owner_ = owner; }
    // The window while it is shown, else nullptr.
    QWidget* window() const { return window_.get(); }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* label() const { return label_; }
    bool animating() const;

private:
    void Build();

    QPointer<QWidget> owner_;
    QPointer<QWidget> parent_;
    bool parentDisabled_ = false;
    bool cancelRequested_ = false;
    std::unique_ptr<QWidget> window_;
    BusyIndicator* busy_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace rendo
