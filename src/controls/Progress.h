// The progress window as the core sees it: a caption and a line of text shown
// while a long step runs on the caller's thread, the caller's window disabled
// meanwhile. The Qt program installs a view; without one (the batch program)
// nothing is shown.
#pragma once

#include <string>

namespace rendo {

struct ProgressLook {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    bool cancelButton = false;
};

class IProgressView {
public:
    virtual ~IProgressView() = default;
    // Shows the window (or, when shown, replaces its caption and text) and
    // returns once it is painted.
    virtual void Show(const ProgressLook& look) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Before an error message over the window: the busy indicator stops.
    virtual void StopAnimation() = 0;
    virtual bool CancelRequested() = 0;
    // Closes the window and gives the caller's window back; harmless when
    // nothing is shown.
    virtual void Close() = 0;
};

// Installs a view and returns the previous one; nullptr shows nothing.
IProgressView* SetProgressView(IProgressView* view);

// The window for the life of the object: closed on every way out of the
// step. Scopes nest: closing an inner one shows the outer one's texts again.
class ProgressScope {
public:
    ProgressScope(std::string caption, std::string text, bool cancelButton = false);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void SetText(const std::string& text);
    void StopAnimation();
    bool CancelRequested() const;
    // Closes early; the destructor then does nothing.
    void Close();

private:
    ProgressLook look_;
    ProgressScope* outer_;
    bool open_ = true;
};

}  // namespace rendo
