// The rules of the wizard control: a list of named pages of which one is
// shown, moved by a Next and a Back button. The owner is asked before every
// forward move and told after every click. The Next caption turns to the
// finish caption on the last page; Back shows only past the first page.
// Captions and Back's visibility follow from the page list at every moment,
// so removing pages needs no notice.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rendo {

class WizardControl {
public:
    // Appends a page; a name already present is refused (false).
    bool AddPage(const std::string& name);
    // Removes a page; the page after it (or the new last one) is then shown
    // when it was the current one. False for an unknown name.
    bool RemovePage(const std::string& name);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& Pages() const { return pages_; }
    int IndexOf(const std::string& name) const;
    // −1 while there is no page.
    int CurrentIndex() const { return current_; }
    std::string CurrentPageName() const;
    // Shows a page without asking the owner; false for an unknown name.
    bool SetCurrentPage(const std::string& name);
    bool OnFirstPage() const { return current_ <= 0; }
    bool OnLastPage() const { return current_ == PageCount() - 1; }

    // Captions, UTF-8.
    std::string nextButtonCap = "次へ(&N) >";
    std::string nextButtonFinCap = "完了(&F)";
    std::string backButtonCap = "< 戻る(&B)";
    std::string NextCaption() const;
    const std::string& BackCaption() const { return backButtonCap; }
    bool BackVisible() const { return PageCount() > 1 && current_ > 0; }

    // Optional per-page lines for a header and an info label. A page without
    // a line leaves the label as it was (nullopt).
    std::vector<std::string> headerCaptions;
    std::vector<std::string> infoCaptions;
    std::optional<std::string> HeaderText() const { return LineFor(headerCaptions); }
    std::optional<std::string> InfoText() const { return LineFor(infoCaptions); }

    // Next: asks onNextClicking (its final argument is always false); when
    // allowed, moves forward (or, on the last page, finishes) and tells
    // onNextClick with the final state. Returns whether it was allowed.
    bool NextClick();
    // Back: moves back unless on the first page and tells onBackClick.
    void BackClick();

    std::function<void(bool final, bool& allow)> onNextClicking;
    std::function<void(bool final)> onNextClick;
    std::function<void()> onBackClick;
    // Any change of the shown page.
    std::function<void()> onPageChanged;

private:
    std::optional<std::string> LineFor(const std::vector<std::string>& lines) const;
    void Show(int index);

    std::vector<std::string> pages_;
    int current_ = -1;
};

}  // namespace rendo
