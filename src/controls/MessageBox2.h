// The multi-line message box: up to ten separately coloured lines, some of
// them links, up to three buttons, an optional agreement check box, and a
// small catalogue of numbered messages. Shown through the messenger.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/Message.h"

namespace rendo {

constexpr int kMessage2Lines = 10;

struct TMessage2InfoRec {
    std::int32_t code = 0;  // 0, or a catalogue code that replaces everything else
    int kind = 2;           // MsgType as a number
    std::uint16_t buttons = Btn::Ok;
    std::string caption;
    std::array<MessageLine, kMessage2Lines> lines;
    // 0 no check box; 1 it must be ticked before the first button can be
    // pressed; anything else: asked only.
    std::int32_t agreeMode = 0;
    std::string agreeCaption;
    bool agreeChecked = false;  // in: initial state; out: state at closing
};

// Resets the record for a kind 0..3: OK (OK and Cancel for a confirmation),
// the kind's caption, empty lines, no check box.
void InitMessage2Info(int kind, TMessage2InfoRec& rec);

// Refills the record from the catalogue when its code is not 0; an unknown
// code gives an empty information box.
void ApplyMessage2Catalogue(TMessage2InfoRec& rec);

// The message the messenger shows: the catalogue applied, the first three
// buttons of the set, the check box only with a caption that is not blank.
Message Message2ToMessage(const TMessage2InfoRec& rec);

// Shows the box, stores the check box's state into agreeChecked and returns
// the button's result (Cancel for Esc or the window's close button).
MsgResult ShowMessage2(TMessage2InfoRec& rec);

// The first `count` buttons of a set, in the order of the bits.
std::vector<unsigned> FirstButtons(unsigned buttons, int count);

// The caption of a button in this box, e.g. "ｷｬﾝｾﾙ(&C)".
const char* Button2Caption(unsigned button);

// What Ctrl+C copies: a rule, the caption, the rule, then the ten lines, each
// followed by CR LF.
std::string Message2CopyText(const Message& message);

// Geometry at 96 dots per inch.
namespace Message2Geometry {
constexpr int kIconLeft = 16;
constexpr int kIconTop = 20;
constexpr int kLineLeft = 64;
constexpr int kLineTop = 24;  // the top margin, and the distance between lines
constexpr int kLineStep = 24;
constexpr int kMinWidth = 500;
constexpr int kRightMargin = 30;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 10;
constexpr int kButtonBand = 48;  // the band under the lines that holds the buttons
constexpr int kAgreeHeight = 24;
}  // namespace Message2Geometry

struct Message2Size {
    int width;
    int height;
    int linesHeight;  // the line area, where the check box and buttons start
};

// lineWidths: the text width of each line (0 for an empty one). The line area
// holds the lines in use (at least one) and one more as the bottom margin.
Message2Size Message2BoxSize(const std::vector<int>& lineWidths, bool agreement);

// The left edges of `count` buttons centred in a box `width` wide.
std::vector<int> Message2ButtonLefts(int count, int width);

}  // namespace rendo
