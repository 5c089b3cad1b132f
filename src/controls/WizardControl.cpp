/*
 * Keeps an ordered list of unique page names and the index of the shown page, which is -1 while
 * the list is empty. Every move goes through Show, which sets the index and calls onPageChanged;
 * NextClick and BackClick wrap the owner's callbacks around it.
 */
#include "controls/WizardControl.h"

#include <algorithm>

namespace rendo {

bool WizardControl::AddPage(const std::string& name) {
    if (IndexOf(name) >= 0) return false;
    pages_.push_back(name);
    if (current_ < 0) Show(0);
    return true;
}

bool WizardControl::RemovePage(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    pages_.erase(pages_.begin() + i);
    if (i < current_) {
        --current_;  // the same page stays shown
        return true;
    }
    if (i > current_) return true;
    // The removed page's index now names the page after it; when it was the last page, the index
    // drops by one. Removing C from A,B,C while on C shows B, and removing the only page gives -1.
    current_ = pages_.empty() ? -1 : std::min(current_, PageCount() - 1);
    if (onPageChanged) onPageChanged();
    return true;
}

int WizardControl::IndexOf(const std::string& name) const {
    const auto it = std::find(pages_.begin(), pages_.end(), name);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

std::string WizardControl::CurrentPageName() const {
    return current_ < 0 ? std::string() : pages_[current_];
}

bool WizardControl::SetCurrentPage(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    if (i != current_) Show(i);
    return true;
}

std::string WizardControl::NextCaption() const {
    return PageCount() <= 1 || OnLastPage() ? nextButtonFinCap : nextButtonCap;
}

bool WizardControl::NextClick() {
    bool allow = true;
    if (onNextClicking) onNextClicking(false, allow);
    if (!allow) return false;
    // The owner may have changed the pages while it was asked.
    const bool final = PageCount() <= 1 || OnLastPage();
    if (!final) Show(current_ + 1);
    if (onNextClick) onNextClick(final);
    return true;
}

void WizardControl::BackClick() {
    if (PageCount() > 1 && current_ > 0) Show(current_ - 1);
    // The owner is told even when nothing moved, as on the first page.
    if (onBackClick) onBackClick();
}

std::optional<std::string> WizardControl::LineFor(const std::vector<std::string>& lines) const {
    if (current_ < 0 || current_ >= static_cast<int>(lines.size())) return std::nullopt;
    return lines[current_];
}

void WizardControl::Show(int index) {
    current_ = index;
    if (onPageChanged) onPageChanged();
}

}  // namespace rendo
