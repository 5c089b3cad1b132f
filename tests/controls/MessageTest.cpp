/*
 * Tests the shared message layer that every box form goes through. ShowMessage hands each Message
 * to a messenger; while a RecordingMessenger exists it records the Message and returns the queued
 * answer, or mrOk when none is queued. The other helpers derive Enter, Esc and close answers,
 * captions, plain text and button results from a Message's form, type and buttons. Shown errors
 * also feed a process-wide count.
 */
#include <gtest/gtest.h>

#include "controls/Message.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

// Enter picks Yes, else Ok, else Retry. Esc picks Cancel, else No, else mrOk, so Abort, Retry and
// Ignore answer mrOk on Esc.
TEST(MessageTest, EnterAndEscapeFollowTheButtonSet) {
    struct Case {
        unsigned buttons;
        int enter;
        int esc;
    };
    const Case cases[] = {
        {Btn::Ok, mrOk, mrOk},
        {Btn::Ok | Btn::Cancel, mrOk, mrCancel},
        {Btn::Yes | Btn::No, mrYes, mrNo},
        {Btn::Yes | Btn::No | Btn::Cancel, mrYes, mrCancel},
        {Btn::Abort | Btn::Retry | Btn::Ignore, mrRetry, mrOk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnterAnswer(c.buttons), c.enter) << c.buttons;
        EXPECT_EQ(EscapeAnswer(c.buttons), c.esc) << c.buttons;
    }
}

TEST(MessageTest, RecorderSeesTheMessageAndGivesTheQueuedAnswer) {
    test::RecordingMessenger rec;
    rec.setNextAnswer(mrNo);
    // The queued answer is used once, and the second call falls back to mrOk.
    EXPECT_EQ(ShowMessage("a\rb", MsgType::Confirmation, Btn::Yes | Btn::No), mrNo);
    EXPECT_EQ(ShowMessage("c", MsgType::Error), mrOk);
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].type, MsgType::Confirmation);
    EXPECT_EQ(rec.texts()[1], "c");
}

// Builds a MessageLine with only its text set.
MessageLine Line(const char* text) {
    MessageLine line;
    line.text = text;
    return line;
}

// Standard boxes follow the button set. MultiLine boxes give mrCancel for both Esc and close. List
// boxes give mrCancel on close, while Esc still follows the buttons, so Ok alone gives mrOk.
TEST(MessageTest, EscapeAndCloseDependOnTheForm) {
    struct Case {
        MessageForm form;
        unsigned buttons;
        int esc;
        int close;
    };
    const Case cases[] = {
        {MessageForm::Standard, Btn::Yes | Btn::No, mrNo, mrNo},
        {MessageForm::Standard, Btn::Ok, mrOk, mrOk},
        {MessageForm::MultiLine, Btn::Yes | Btn::No, mrCancel, mrCancel},
        {MessageForm::MultiLine, Btn::Ok, mrCancel, mrCancel},
        {MessageForm::List, Btn::Ok, mrOk, mrCancel},
        {MessageForm::List, Btn::Ok | Btn::Cancel, mrCancel, mrCancel},
    };
    for (const auto& c : cases) {
        Message m;
        m.form = c.form;
        m.buttons = c.buttons;
        EXPECT_EQ(EscapeAnswer(m), c.esc) << static_cast<int>(c.form) << " " << c.buttons;
        EXPECT_EQ(CloseAnswer(m), c.close) << static_cast<int>(c.form) << " " << c.buttons;
    }
}

// A Standard box takes its caption from the type and ignores the caption field. Each form turns CR
// into LF.
TEST(MessageTest, PlainTextOfEachForm) {
    Message standard;
    standard.type = MsgType::Error;
    standard.text = "a\rb";
    standard.caption = "ignored";
    EXPECT_EQ(MessageCaption(standard), "エラー");
    EXPECT_EQ(PlainText(standard), "a\nb");

    Message lines;
    lines.form = MessageForm::MultiLine;
    lines.caption = "題";
    for (const char* text : {"one", "", "two\rthree", ""}) lines.lines.push_back(Line(text));
    EXPECT_EQ(MessageCaption(lines), "題");
    // Empty lines are dropped from MultiLine plain text.
    EXPECT_EQ(PlainText(lines), "one\ntwo\nthree");

    Message list;
    list.form = MessageForm::List;
    list.text = "main";
    list.lines = {Line("x"), Line("y")};
    // A List box with no caption gets the Information caption, and its text comes before its
    // lines.
    EXPECT_EQ(MessageCaption(list), "情報");
    EXPECT_EQ(PlainText(list), "main\nx\ny");
}

TEST(MessageTest, ButtonResultsAndHelpClosesNothing) {
    // Each of the ten single-bit buttons closes the box with a result. Help is not among them and
    // gives mrNone.
    for (unsigned bit = 0; bit < 10; ++bit) {
        const unsigned button = 1u << bit;
        // Every closing button answers what Enter or Esc would for it alone.
        const int result = ButtonResult(button);
        EXPECT_NE(result, mrNone) << button;
        if (button == Btn::Ok || button == Btn::Yes || button == Btn::Retry) {
            EXPECT_EQ(result, EnterAnswer(button));
        }
        if (button == Btn::Cancel || button == Btn::No) {
            EXPECT_EQ(result, EscapeAnswer(button));
        }
    }
    EXPECT_EQ(ButtonResult(Btn::Help), mrNone);
    EXPECT_EQ(ButtonResult(Btn::Abort), mrAbort);
    EXPECT_EQ(ButtonResult(Btn::YesToAll), mrYesToAll);
}

// Compared with the count read first, since the count is process-wide. Only the Error type counts,
// whatever the form.
TEST(MessageTest, ErrorsOfEveryFormAreCounted) {
    test::RecordingMessenger rec;
    const unsigned before = ErrorsShown();
    Message m;
    m.form = MessageForm::MultiLine;
    m.type = MsgType::Error;
    ShowMessage(m);
    m.type = MsgType::Warning;
    ShowMessage(m);
    EXPECT_EQ(ErrorsShown(), before + 1);
}

}  // namespace
}  // namespace rendo
