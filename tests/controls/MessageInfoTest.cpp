/*
 * Tests the list-form message record. InitMessageInfo sets defaults, and MessageInfoToMessage maps
 * the record's kind to a button set and a check box. ShowMessageInfo hands caption, text, colour,
 * lines and screen placement to the recording messenger and returns its queued answer.
 */
#include "controls/MessageInfo.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace rendo {
namespace {

// Each field is set to something else first, so that InitMessageInfo is seen to restore kind 0,
// position 7, colour 255 and empty texts.
TEST(MessageInfoTest, InitResetsToTheDefaults) {
    TMessageInfoRec rec;
    rec.kind = 2;
    rec.position = 4;
    rec.caption = "c";
    rec.textColour = 0;
    rec.lines = {"a"};
    rec.agreeCaption = "x";
    InitMessageInfo(rec);
    EXPECT_EQ(rec.kind, 0);
    EXPECT_EQ(rec.position, 7);
    EXPECT_EQ(rec.caption, "");
    EXPECT_EQ(rec.textColour, 255);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(rec.agreeCaption, "");
}

// Status is the only kind without Cancel. Agreement and Optional add a required or an optional
// check box. Every kind gives the List form, unchecked.
TEST(MessageInfoTest, KindsGiveButtonsAndCheckBox) {
    struct Case {
        int kind;
        unsigned buttons;
        Agreement agreement;
    };
    const Case cases[] = {
        {MessageInfoKind::OkCancel, Btn::Ok | Btn::Cancel, Agreement::None},
        {MessageInfoKind::Status, Btn::Ok, Agreement::None},
        {MessageInfoKind::Agreement, Btn::Ok | Btn::Cancel, Agreement::Required},
        {MessageInfoKind::Optional, Btn::Ok | Btn::Cancel, Agreement::Optional},
    };
    for (const auto& c : cases) {
        TMessageInfoRec rec;
        InitMessageInfo(rec);
        rec.kind = c.kind;
        rec.agreeCaption = "同意する";
        const Message m = MessageInfoToMessage(rec);
        EXPECT_EQ(m.form, MessageForm::List);
        EXPECT_EQ(m.buttons, c.buttons) << c.kind;
        EXPECT_EQ(m.agreement, c.agreement) << c.kind;
        EXPECT_FALSE(m.agreeChecked);
    }
}

TEST(MessageInfoTest, TheMessengerSeesTextColourAndLines) {
    test::RecordingMessenger rec;
    TMessageInfoRec info;
    InitMessageInfo(info);
    info.kind = MessageInfoKind::Status;
    // The Screen position reaches the messenger as centreOnScreen.
    info.position = MessageInfoPosition::Screen;
    info.caption = "データの状態";
    info.text = "次のデータは使用中です。";
    info.lines = {"0001 株式会社A", "0002 株式会社B"};
    rec.setNextAnswer(mrCancel);
    EXPECT_EQ(ShowMessageInfo(info), mrCancel);
    ASSERT_EQ(rec.messages().size(), 1u);
    const Message& m = rec.messages()[0];
    EXPECT_EQ(m.caption, "データの状態");
    EXPECT_EQ(m.text, "次のデータは使用中です。");
    // The default colour from InitMessageInfo passes through untouched.
    EXPECT_EQ(m.textColour, 255);
    ASSERT_EQ(m.lines.size(), 2u);
    EXPECT_EQ(m.lines[1].text, "0002 株式会社B");
    EXPECT_TRUE(m.centreOnScreen);
}

}  // namespace
}  // namespace rendo
