#include "support/RecordingUi.h"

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

RecordingProgress::RecordingProgress() : previous_(SetProgressView(this)) {}

RecordingProgress::~RecordingProgress() {
    SetProgressView(previous_);
}

void RecordingProgress::Show(const ProgressLook& look) {
    // A fresh window forgets an earlier cancel, as the real one does.
    if (!open_) cancel_ = false;
    open_ = true;
    animating_ = true;
    captions_.push_back(look.caption);
    texts_.push_back(look.text);
}

void RecordingProgress::SetText(const std::string& text) {
    texts_.push_back(text);
}

}  // namespace rendo::test
