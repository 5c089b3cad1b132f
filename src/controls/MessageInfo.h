// The list message box: a caption, a main text in a colour of its own and a
// scrollable list of lines below it. The data selection shows it as a status
// (one OK button) or as an agreement (OK only while the check box is ticked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/Message.h"

namespace rendo {

namespace MessageInfoKind {
constexpr int OkCancel = 0;
constexpr int Status = 1;     // a single OK button
constexpr int Agreement = 2;  // OK only while the check box is ticked
constexpr int Optional = 3;   // a check box that is not required
}  // namespace MessageInfoKind

namespace MessageInfoPosition {
constexpr std::uint8_t Screen = 4;
constexpr std::uint8_t Caller = 7;
}  // namespace MessageInfoPosition

struct TMessageInfoRec {
    int kind = MessageInfoKind::OkCancel;
    std::uint8_t position = MessageInfoPosition::Caller;
    std::string caption;            // UTF-8
    std::string text;               // UTF-8, word-wrapped
    std::int32_t textColour = 255;  // red
    std::vector<std::string> lines;
    std::string agreeCaption;
};

void InitMessageInfo(TMessageInfoRec& rec);

// The message the messenger shows. Its buttons are OK and Cancel, or OK
// alone for the status form; the check box starts unticked.
Message MessageInfoToMessage(const TMessageInfoRec& rec);

// Shows a fresh box and returns the button's result.
MsgResult ShowMessageInfo(const TMessageInfoRec& rec);

}  // namespace rendo
