#include "support/RecordingUi.h"

#include <gtest/gtest.h>

namespace rendo::test {

RecordingFileChooser::RecordingFileChooser() : previous_(SetFileChooser(this)) {}

RecordingFileChooser::~RecordingFileChooser() {
    SetFileChooser(previous_);
}

std::optional<std::string> RecordingFileChooser::ChooseSaveFile(const FileChooserRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return std::nullopt;
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

RecordingProgress::RecordingProgress()
    : previous_(SetProgressView(this)), thread_(std::this_thread::get_id()) {}

RecordingProgress::~RecordingProgress() {
    SetProgressView(previous_);
}

void RecordingProgress::OnOwnThread() const {
    if (std::this_thread::get_id() != thread_)
        ADD_FAILURE() << "the progress window was called from another thread";
}

void RecordingProgress::Show(const ProgressLook& look) {
    OnOwnThread();
    // A fresh window forgets an earlier cancel, as the real one does.
    if (!open_) cancel_ = false;
    open_ = true;
    (hidden_ ? animateOnRestore_ : animating_) = true;
    captions_.push_back(look.caption);
    texts_.push_back(look.text);
}

void RecordingProgress::SetText(const std::string& text) {
    OnOwnThread();
    texts_.push_back(text);
}

void RecordingProgress::StopAnimation() {
    OnOwnThread();
    animating_ = false;
    animateOnRestore_ = false;
}

bool RecordingProgress::CancelRequested() {
    OnOwnThread();
    return cancel_;
}

void RecordingProgress::Close() {
    OnOwnThread();
    // Close also drops hidden, so a later Restore does nothing.
    open_ = false;
    hidden_ = false;
}

void RecordingProgress::Hide() {
    OnOwnThread();
    if (!open_ || hidden_) return;
    hidden_ = true;
    // A repeated Hide returns above, so the remembered animation is not overwritten with false.
    animateOnRestore_ = animating_;
    animating_ = false;
}

void RecordingProgress::Restore() {
    OnOwnThread();
    if (!hidden_) return;
    hidden_ = false;
    animating_ = animateOnRestore_;
}

}  // namespace rendo::test
