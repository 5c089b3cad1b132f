// The progress window as the core sees it: a caption and a line of text shown
// while a long step runs, the caller's window disabled meanwhile. The Qt
// program installs a view; without one (the batch program) nothing is shown.
// The view is the windows' thread's: a step on a busy worker (BusyWork.h)
// reaches it through that thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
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

    // A box opens over the window: the window is hidden and its indicator
    // stopped; Restore() brings both back as they were.
    virtual void Hide() {}
    virtual void Restore() {}

    // While a step runs on a worker: lets the window's events run for at
    // most `most`, returning earlier once Wake() was called (from any
    // thread). A view without events only waits.
    virtual void RunEvents(std::chrono::milliseconds most);
    virtual void Wake();

private:
    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool woken_ = false;
};

// Installs a view and returns the previous one; nullptr shows nothing.
IProgressView* SetProgressView(IProgressView* view);
IProgressView* CurrentProgressView();
// Whether a scope holds the window open (on the windows' thread).
bool ProgressOpen();

// For the life of the object, while a box waits over an open progress
// window: the window is out of the box's way and comes back afterwards.
// Under an error the busy indicator stops for good.
class ProgressAside {
public:
    explicit ProgressAside(bool error = false);
    ~ProgressAside();
    ProgressAside(const ProgressAside&) = delete;
    ProgressAside& operator=(const ProgressAside&) = delete;

private:
    IProgressView* hidden_ = nullptr;
};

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
    void CloseHere();

    ProgressLook look_;
    ProgressScope* outer_ = nullptr;
    bool open_ = true;
};

}  // namespace rendo
