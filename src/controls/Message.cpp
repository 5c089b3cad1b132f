#include "controls/Message.h"

#include <atomic>
#include <cstdio>

namespace rendo {
namespace {

class StderrMessenger : public IMessenger {
public:
    int Show(const Message& m) override {
        std::string text = m.text;
        for (char& c : text)
            if (c == '\r') c = '\n';
        std::fprintf(stderr, "%s: %s\n", MsgCaption(m.type), text.c_str());
        return EnterAnswer(m.buttons);
    }
};

StderrMessenger g_default;
IMessenger* g_messenger = &g_default;
std::atomic<unsigned> g_errorsShown{0};

}  // namespace

IMessenger* SetMessenger(IMessenger* messenger) {
    IMessenger* previous = g_messenger;
    g_messenger = messenger ? messenger : &g_default;
    return previous == &g_default ? nullptr : previous;
}

int ShowMessage(const std::string& text, MsgType type, unsigned buttons) {
    if (type == MsgType::Error) g_errorsShown.fetch_add(1, std::memory_order_relaxed);
    return g_messenger->Show(Message{type, buttons, text});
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
    if (buttons & Btn::Ok) return mrOk;
    if (buttons & Btn::Yes) return mrYes;
    if (buttons & Btn::Retry) return mrRetry;
    return mrNone;
}

int EscapeAnswer(unsigned buttons) {
    if (buttons & Btn::Cancel) return mrCancel;
    if (buttons & Btn::No) return mrNo;
    return mrOk;
}

}  // namespace rendo
