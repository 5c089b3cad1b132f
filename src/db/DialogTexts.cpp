/*
 * Caption and hint texts for secondary dialogs, built by plain substring replacement and by
 * splitting a hint at its first bar.
 */
#include "db/DialogTexts.h"

#include "db/CompanyInfo.h"
#include "db/DataModule.h"

namespace rendo {

namespace {

// The scan resumes past each inserted text, so a replacement is never searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::string MedicalLabelText(std::string_view caption) {
    std::string text(caption);
    // The longer phrase goes first: replaced second, it would no longer match once its shorter
    // part had been changed.
    ReplaceAll(text, "本・支店", "施設");
    ReplaceAll(text, "支店", "施設");
    return text;
}

bool MedicalDataOpen() {
    // The company record keeps the last data set's values after it closed.
    return DM().IBDatabaseDAT.isOpen() && CompanyInfo().isMedical;
}

std::string HintAreaText(std::string_view hint) {
    const std::size_t bar = hint.find('|');
    if (bar == std::string_view::npos) return std::string(hint);
    return std::string(hint.substr(bar + 1));
}

}  // namespace rendo
