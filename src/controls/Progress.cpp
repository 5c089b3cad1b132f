/*
 * Keeps the open ProgressScope objects as a stack linked through outer_, with the innermost in
 * g_innermost, and drives the single installed view from it. Opening a scope pushes it and shows
 * its look; closing the innermost pops it and shows the outer look again, or closes the view.
 * Every change to these globals runs through OnWindowThread. ProgressAside hides the view around a
 * message box, and RunEvents and Wake give a default timed wait.
 */
#include "controls/Progress.h"

#include <utility>

#include "controls/BusyWork.h"

namespace rendo {
namespace {

// Both belong to the windows' thread; a busy worker reaches them through it.
IProgressView* g_view = nullptr;
ProgressScope* g_innermost = nullptr;

}  // namespace

void IProgressView::RunEvents(std::chrono::milliseconds most) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    // The predicate catches a Wake that came before the wait, which then returns at once; clearing
    // the flag means each Wake ends at most one wait.
    wakeCv_.wait_for(lock, most, [this] { return woken_; });
    woken_ = false;
}

void IProgressView::Wake() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        woken_ = true;
    }
    wakeCv_.notify_all();
}

IProgressView* SetProgressView(IProgressView* view) {
    return std::exchange(g_view, view);
}

IProgressView* CurrentProgressView() {
    return g_view;
}

bool ProgressOpen() {
    return g_view && g_innermost;
}

ProgressAside::ProgressAside(bool error) {
    // Without an open scope nothing is hidden, and the destructor does nothing.
    if (!g_view || !g_innermost) return;
    hidden_ = g_view;
    if (error) hidden_->StopAnimation();
    hidden_->Hide();
}

ProgressAside::~ProgressAside() {
    // Unless the display went away meanwhile.
    if (hidden_ && hidden_ == g_view && g_innermost) hidden_->Restore();
}

ProgressScope::ProgressScope(std::string caption, std::string text, bool cancelButton)
    : look_{std::move(caption), std::move(text), cancelButton} {
    // The scope is pushed even when no view is installed.
    OnWindowThread([this] {
        outer_ = g_innermost;
        g_innermost = this;
        if (g_view) g_view->Show(look_);
    });
}

ProgressScope::~ProgressScope() {
    Close();
}

void ProgressScope::SetText(const std::string& text) {
    OnWindowThread([&] {
        look_.text = text;
        // The text is kept in look_ in any case, so an inner scope closing later shows it; the
        // view gets it only while this scope is innermost.
        if (open_ && g_view && g_innermost == this) g_view->SetText(text);
    });
}

void ProgressScope::StopAnimation() {
    OnWindowThread([this] {
        if (open_ && g_view) g_view->StopAnimation();
    });
}

bool ProgressScope::CancelRequested() const {
    // Answers false once the scope is closed.
    return OnWindowThreadResult([this] { return open_ && g_view && g_view->CancelRequested(); });
}

void ProgressScope::Close() {
    OnWindowThread([this] { CloseHere(); });
}

void ProgressScope::CloseHere() {
    // A second close, e.g. the destructor after Close(), returns here.
    if (!open_) return;
    open_ = false;
    // Closed out of order: with A holding B inside it, closing A makes B's outer A's outer, and
    // the view goes on showing B.
    if (g_innermost != this) {
        // Closed under a scope still open: that one's outer becomes ours.
        for (ProgressScope* s = g_innermost; s; s = s->outer_)
            if (s->outer_ == this) s->outer_ = outer_;
        return;
    }
    g_innermost = outer_;
    if (!g_view) return;
    if (g_innermost)
        g_view->Show(g_innermost->look_);
    else
        g_view->Close();
}

}  // namespace rendo
