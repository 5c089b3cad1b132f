#include "controls/Progress.h"

#include <utility>

namespace rendo {
namespace {

IProgressView* g_view = nullptr;
ProgressScope* g_innermost = nullptr;

}  // namespace

IProgressView* SetProgressView(IProgressView* view) {
    return std::exchange(g_view, view);
}

ProgressScope::ProgressScope(std::string caption, std::string text, bool cancelButton)
    : look_{std::move(caption), std::move(text), cancelButton}, outer_(g_innermost) {
    g_innermost = this;
    if (g_view) g_view->Show(look_);
}

ProgressScope::~ProgressScope() {
    Close();
}

void ProgressScope::SetText(const std::string& text) {
    look_.text = text;
    if (open_ && g_view && g_innermost == this) g_view->SetText(text);
}

void ProgressScope::StopAnimation() {
    if (open_ && g_view) g_view->StopAnimation();
}

bool ProgressScope::CancelRequested() const {
    return open_ && g_view && g_view->CancelRequested();
}

void ProgressScope::Close() {
    if (!open_) return;
    open_ = false;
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
