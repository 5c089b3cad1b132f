// The two message boxes every part of the program uses to show an error
// with more than one line.
#pragma once

#include <string>

#include "controls/Message.h"

namespace rendo {

// The message, then a "[詳細情報]" section with the detail when there is one;
// shown with an OK button. Nothing is shown when both are empty.
void ShowErrorDetail(const std::string& message, const std::string& detail, MsgType type);

// Shows the text with its commas turned into line breaks (the first 50; any
// later comma stays a comma), with an OK button.
void ShowLines(const std::string& text, MsgType type);

}  // namespace rendo
