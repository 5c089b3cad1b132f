// Stand-ins for the save-file dialog and the progress window: installed for
// the object's life, they record what the core asked of them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "controls/FileChooser.h"
#include "controls/Progress.h"

namespace rendo::test {

// Answers from a queue (setNextAnswer); an empty queue answers as a cancel.
class RecordingFileChooser : public IFileChooser {
public:
    RecordingFileChooser();
    ~RecordingFileChooser() override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) override;
    void setNextAnswer(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
    const std::vector<FileChooserRequest>& requests() const { return requests_; }

private:
    IFileChooser* previous_;
    std::vector<FileChooserRequest> requests_;
    std::deque<std::optional<std::string>> answers_;
};

// A window of the thread that made it: a call from any other thread fails
// the test.
class RecordingProgress : public IProgressView {
public:
    RecordingProgress();
    ~RecordingProgress() override;
    void Show(const ProgressLook& look) override;
    void SetText(const std::string& text) override;
    void StopAnimation() override;
    bool CancelRequested() override;
    void Close() override;
    void Hide() override;
    void Restore() override;

    // Every caption shown, and every text shown or set, in order.
    const std::vector<std::string>& captions() const { return captions_; }
    const std::vector<std::string>& texts() const { return texts_; }
    bool open() const { return open_; }
    bool animating() const { return animating_; }
    // Put out of the way of a box.
    bool hidden() const { return hidden_; }
    // The cancel button's click, as the operator would give it.
    void requestCancel() { cancel_ = true; }

private:
    void OnOwnThread() const;

    IProgressView* previous_;
    std::thread::id thread_;
    std::vector<std::string> captions_;
    std::vector<std::string> texts_;
    bool open_ = false;
    bool animating_ = false;
    bool hidden_ = false;
    bool animateOnRestore_ = false;
    bool cancel_ = false;
};

}  // namespace rendo::test
