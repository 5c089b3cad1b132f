// The standard message box as the core sees it: a text, a kind and a set of
// buttons. Whoever drives the core (the Qt window, the batch program, a test)
// installs a messenger that shows the message and returns the pressed button.
#pragma once

#include <string>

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

// text is UTF-8; a carriage return "\r" starts a new line.
struct Message {
    MsgType type = MsgType::Information;
    unsigned buttons = Btn::Ok;
    std::string text;
};

class IMessenger {
public:
    virtual ~IMessenger() = default;
    virtual int Show(const Message& message) = 0;
};

// Installs a messenger and returns the previous one; nullptr restores the
// default, which writes "<caption>: <text>" to standard error and answers as
// Enter would.
IMessenger* SetMessenger(IMessenger* messenger);

int ShowMessage(const std::string& text, MsgType type, unsigned buttons = Btn::Ok);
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

}  // namespace rendo
