/*
 * Builds the text of two message boxes that use '\r' as the line break, and shows each through
 * ShowMessage with an OK button.
 */
#include "controls/ErrorDetail.h"

namespace rendo {

void ShowErrorDetail(const std::string& message, const std::string& detail, MsgType type) {
    if (message.empty() && detail.empty()) return;
    std::string text = message;
    if (!detail.empty()) text += "\r\r[詳細情報]\r" + detail;
    ShowMessage(text, type, Btn::Ok);
}

void ShowLines(const std::string& text, MsgType type) {
    constexpr int kMaxBreaks = 50;
    std::string lines = text;
    int breaks = 0;
    for (char& c : lines) {
        // Counting stops after 50 conversions, so the 51st comma and every later one stay commas.
        if (breaks == kMaxBreaks) break;
        if (c == ',') {
            c = '\r';
            ++breaks;
        }
    }
    ShowMessage(lines, type, Btn::Ok);
}

}  // namespace rendo
