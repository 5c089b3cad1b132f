/*
 * Every message box goes through the one installed messenger. ShowMessage counts error messages,
 * moves to the windows' thread, sets any open progress window aside and hands the message to the
 * messenger. The caption, Enter, Esc and close answers and the plain text computed here are what
 * the messengers use to build and answer a box. The default messenger prints the message to
 * standard error and answers as Enter would.
 */
#include "controls/Message.h"

#include <atomic>
#include <cstdio>

#include "controls/BusyWork.h"
#include "controls/Progress.h"

namespace rendo {
namespace {

// The reply hands back the message's own agreeChecked, so the check box's initial state is what
// the caller reads.
class StderrMessenger : public IMessenger {
public:
    MessageReply Show(const Message& m) override {
        std::fprintf(stderr, "%s: %s\n", MessageCaption(m).c_str(), PlainText(m).c_str());
        return {EnterAnswer(m.buttons), m.agreeChecked};
    }
};

// Every CR becomes LF, so "a\r\nb" becomes "a\n\nb", with an empty line between.
std::string LinesOfText(std::string text) {
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

StderrMessenger g_default;
// Never null: SetMessenger puts the default back in place of nullptr.
IMessenger* g_messenger = &g_default;
// Counted on the calling thread, before the hop to the windows' thread, so the counter is atomic.
std::atomic<unsigned> g_errorsShown{0};

}  // namespace

IMessenger* SetMessenger(IMessenger* messenger) {
    IMessenger* previous = g_messenger;
    g_messenger = messenger ? messenger : &g_default;
    // The default is reported as nullptr, so passing the returned value back to SetMessenger
    // restores whatever was installed before.
    return previous == &g_default ? nullptr : previous;
}

int ShowMessage(const std::string& text, MsgType type, unsigned buttons) {
    Message message;
    message.type = type;
    message.buttons = buttons;
    message.text = text;
    return ShowMessage(message).result;
}

MessageReply ShowMessage(const Message& message) {
    // Counted before the box is shown, whatever the messenger then answers.
    if (message.type == MsgType::Error) g_errorsShown.fetch_add(1, std::memory_order_relaxed);
    // A box is a window: shown from the windows' thread, on top of the
    // progress window, which waits out of its way.
    return OnWindowThreadResult([&message] {
        // Made inside the lambda, so it runs on the windows' thread around the box; an error also
        // stops the busy indicator.
        const ProgressAside aside(message.type == MsgType::Error);
        return g_messenger->Show(message);
    });
}

unsigned ErrorsShown() {
    return g_errorsShown.load(std::memory_order_relaxed);
}

const char* MsgCaption(MsgType type) {
    switch (type) {
        case MsgType::Warning:
            return "警告";
        case MsgType::Error:
            return "エラー";
        case MsgType::Information:
            return "情報";
        case MsgType::Confirmation:
            return "確認";
    }
    return "";
}

const char* ButtonCaption(unsigned button) {
    switch (button) {
        case Btn::Yes:
            return "はい(&Y)";
        case Btn::No:
            return "いいえ(&N)";
        case Btn::Ok:
            return "OK";
        case Btn::Cancel:
            return "キャンセル";
        case Btn::Abort:
            return "中止(&A)";
        case Btn::Retry:
            return "再試行(&R)";
        case Btn::Ignore:
            return "無視(&I)";
        case Btn::All:
            return "すべて(&A)";
        case Btn::NoToAll:
            return "すべていいえ(&O)";
        case Btn::YesToAll:
            return "すべてはい(&A)";
        case Btn::Help:
            return "ヘルプ(&H)";
    }
    return "";
}

int EnterAnswer(unsigned buttons) {
    // The order of the tests decides: Yes|No gives mrYes, Abort|Retry|Ignore gives mrRetry, and
    // No|Cancel gives mrNone.
    if (buttons & Btn::Ok) return mrOk;
    if (buttons & Btn::Yes) return mrYes;
    if (buttons & Btn::Retry) return mrRetry;
    return mrNone;
}

int EscapeAnswer(unsigned buttons) {
    if (buttons & Btn::Cancel) return mrCancel;
    if (buttons & Btn::No) return mrNo;
    // The fallback is mrOk even for a set without OK, e.g. Abort|Retry|Ignore.
    return mrOk;
}

std::string MessageCaption(const Message& message) {
    // The standard form always takes the kind's caption, even when a caption is set.
    if (message.form != MessageForm::Standard && !message.caption.empty()) return message.caption;
    return MsgCaption(message.type);
}

int EscapeAnswer(const Message& message) {
    if (message.form == MessageForm::MultiLine) return mrCancel;
    return EscapeAnswer(message.buttons);
}

int CloseAnswer(const Message& message) {
    if (message.form == MessageForm::Standard) return EscapeAnswer(message.buttons);
    return mrCancel;
}

// Only a single flag maps; Help, a combination of flags or 0 gives mrNone.
int ButtonResult(unsigned button) {
    switch (button) {
        case Btn::Yes:
            return mrYes;
        case Btn::No:
            return mrNo;
        case Btn::Ok:
            return mrOk;
        case Btn::Cancel:
            return mrCancel;
        case Btn::Abort:
            return mrAbort;
        case Btn::Retry:
            return mrRetry;
        case Btn::Ignore:
            return mrIgnore;
        case Btn::All:
            return mrAll;
        case Btn::NoToAll:
            return mrNoToAll;
        case Btn::YesToAll:
            return mrYesToAll;
    }
    return mrNone;
}

std::string PlainText(const Message& message) {
    // The standard form keeps every line, empty ones included.
    if (message.form == MessageForm::Standard) return LinesOfText(message.text);
    // A batch log reads better without the empty spacer lines of a box.
    std::string out;
    auto add = [&out](const std::string& part) {
        // Only completely empty parts are skipped; a part holding just "\r" still adds an empty
        // line.
        if (part.empty()) return;
        if (!out.empty()) out += '\n';
        out += LinesOfText(part);
    };
    // The multi-line form has no main text: only its lines are printed.
    if (message.form == MessageForm::List) add(message.text);
    for (const auto& line : message.lines) add(line.text);
    return out;
}

}  // namespace rendo
