// The standard message box as the core sees it: a text, a kind and a set of
// buttons. Whoever drives the core (the Qt window, the batch program, a test)
// installs a messenger that shows the message and returns the pressed button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rendo {

enum class MsgType { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// Button set flags.
namespace Btn {
constexpr unsigned Yes = 1u << 0;
constexpr unsigned No = 1u << 1;
constexpr unsigned Ok = 1u << 2;
constexpr unsigned Cancel = 1u << 3;
constexpr unsigned Abort = 1u << 4;
constexpr unsigned Retry = 1u << 5;
constexpr unsigned Ignore = 1u << 6;
constexpr unsigned All = 1u << 7;
constexpr unsigned NoToAll = 1u << 8;
constexpr unsigned YesToAll = 1u << 9;
constexpr unsigned Help = 1u << 10;
}  // namespace Btn

// What a button returns.
enum MsgResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The three boxes a message can take: the standard one, the multi-line box
// (coloured lines, links) and the list box (a main text over a list).
enum class MessageForm { Standard, MultiLine, List };

// The agreement check box: none, one that must be ticked before the first
// button can be pressed, or one that is only asked.
enum class Agreement { None, Required, Optional };

// Colours are Windows colour values: red in the low byte, 0 black.
struct MessageLine {
    std::string text;  // UTF-8
    std::int32_t colour = 0;
    std::string link;  // opened by the system when clicked; empty for none
};

// text is UTF-8; a carriage return "\r" starts a new line.
struct Message {
    MsgType type = MsgType::Information;
    // The buttons shown, in the order of their bits.
    unsigned buttons = Btn::Ok;
    std::string text;

    // The multi-line and list boxes only.
    MessageForm form = MessageForm::Standard;
    std::string caption;  // empty: the caption of the kind
    // Multi-line: all ten lines, empty ones included. List: the list lines.
    std::vector<MessageLine> lines;
    std::int32_t textColour = 0;  // the list box's main text
    Agreement agreement = Agreement::None;
    std::string agreeCaption;
    bool agreeChecked = false;  // the check box's initial state
    bool centreOnScreen = false;
};

// The pressed button and the check box as the box closed.
struct MessageReply {
    int result = mrNone;
    bool agreeChecked = false;
};

class IMessenger {
public:
    virtual ~IMessenger() = default;
    virtual MessageReply Show(const Message& message) = 0;
};

// Installs a messenger and returns the previous one; nullptr restores the
// default, which writes "<caption>: <text>" to standard error and answers as
// Enter would.
IMessenger* SetMessenger(IMessenger* messenger);

int ShowMessage(const std::string& text, MsgType type, unsigned buttons = Btn::Ok);
// Any form, through the installed messenger.
MessageReply ShowMessage(const Message& message);
// How many error messages this process has shown. A run compares it before
// and after its steps: an error reported anywhere fails the run, also where
// the step that reported it carried on.
unsigned ErrorsShown();

// The caption of a kind: "警告", "エラー", "情報", "確認".
const char* MsgCaption(MsgType type);
// The caption of one button, e.g. "はい(&Y)".
const char* ButtonCaption(unsigned button);
// What Enter presses: OK when the set has OK, else Yes, else Retry.
int EnterAnswer(unsigned buttons);
// What Esc answers: Cancel when the set has Cancel, else No, else OK.
int EscapeAnswer(unsigned buttons);

// The window caption of a message: its own, else that of its kind.
std::string MessageCaption(const Message& message);
// Esc in any form: the multi-line box always answers Cancel, the others as
// their button set says.
int EscapeAnswer(const Message& message);
// Closing the window without a button: Cancel for the multi-line and list
// boxes, Esc's answer for the standard one.
int CloseAnswer(const Message& message);
// The result of one button; Help closes nothing and returns mrNone.
int ButtonResult(unsigned button);
// The text the batch program prints after "<caption>: ".
std::string PlainText(const Message& message);

}  // namespace rendo
