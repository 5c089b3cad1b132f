/*
 * Tests the multi-line message box record and its layout helpers. InitMessage2Info resets a
 * TMessage2InfoRec for a kind. Message2ToMessage turns the record into a Message. ShowMessage2
 * passes that Message to the recording messenger and copies the check-box state back into the
 * record. A nonzero catalogue code replaces whatever the caller set, and the sizing helpers take
 * ten measured line widths and turn them into box size, copy text and button positions.
 */
#include "controls/MessageBox2.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace rendo {
namespace {

// Only kind 3 adds Cancel. Every field set before the call is there to prove InitMessage2Info
// clears it rather than keeping it.
TEST(MessageBox2Test, InitGivesTheKindsCaptionAndButtons) {
    struct Case {
        int kind;
        const char* caption;
        unsigned buttons;
    };
    const Case cases[] = {
        {0, "警告", Btn::Ok},
        {1, "エラー", Btn::Ok},
        {2, "情報", Btn::Ok},
        {3, "確認", Btn::Ok | Btn::Cancel},
    };
    for (const auto& c : cases) {
        TMessage2InfoRec rec;
        rec.code = 77;
        rec.lines[4].text = "old";
        rec.agreeMode = 1;
        rec.agreeChecked = true;
        InitMessage2Info(c.kind, rec);
        EXPECT_EQ(rec.caption, c.caption) << c.kind;
        EXPECT_EQ(rec.buttons, c.buttons) << c.kind;
        EXPECT_EQ(rec.code, 0);
        EXPECT_EQ(rec.lines[4].text, "");
        EXPECT_EQ(rec.agreeMode, 0);
        EXPECT_FALSE(rec.agreeChecked);
    }
}

TEST(MessageBox2Test, CatalogueCodeReplacesTheCallersMessage) {
    test::RecordingMessenger rec;
    TMessage2InfoRec info;
    InitMessage2Info(0, info);
    info.code = 4113;
    info.caption = "mine";
    info.buttons = Btn::Yes | Btn::No;
    info.lines[0].text = "caller's own line";
    info.lines[5].text = "another";
    info.agreeMode = 1;
    info.agreeCaption = "同意する";
    // No answer is queued, so the recorder gives mrOk.
    EXPECT_EQ(ShowMessage2(info), mrOk);
    ASSERT_EQ(rec.messages().size(), 1u);
    const Message& m = rec.messages()[0];
    EXPECT_EQ(m.form, MessageForm::MultiLine);
    EXPECT_EQ(m.type, MsgType::Information);
    EXPECT_EQ(m.buttons, Btn::Ok);
    EXPECT_EQ(m.caption, "情報");
    // The Message always carries all ten lines, blank ones included.
    ASSERT_EQ(m.lines.size(), 10u);
    EXPECT_EQ(m.lines[0].text, "このデータは、「データの更新」処理を行うことが禁止されています。");
    EXPECT_EQ(m.lines[2].text, "開き、[データの更新: 禁止する]項目のチェックを外して下さい。");
    EXPECT_EQ(m.lines[5].text, "");
    EXPECT_EQ(m.agreement, Agreement::None);
}

// An unknown code still replaces the record: the error kind becomes an Information box with only
// Ok and the caller's lines cleared.
TEST(MessageBox2Test, UnknownCodeGivesAnEmptyInformationBox) {
    TMessage2InfoRec info;
    InitMessage2Info(1, info);
    info.code = 9999;
    info.lines[0].text = "x";
    const Message m = Message2ToMessage(info);
    EXPECT_EQ(m.type, MsgType::Information);
    EXPECT_EQ(m.caption, "情報");
    EXPECT_EQ(m.buttons, Btn::Ok);
    EXPECT_EQ(m.lines[0].text, "");
}

// Buttons are taken in a fixed order that puts Help last. With Cancel, Help, Abort and Retry set,
// the three shown are Cancel, Abort and Retry.
TEST(MessageBox2Test, OnlyTheFirstThreeButtonsOfTheSetAreShown) {
    struct Case {
        unsigned mask;
        unsigned shown;
    };
    const Case cases[] = {
        {Btn::Ok, Btn::Ok},
        {Btn::Yes | Btn::No | Btn::Ok | Btn::Cancel, Btn::Yes | Btn::No | Btn::Ok},
        {Btn::Cancel | Btn::Help | Btn::Abort | Btn::Retry, Btn::Cancel | Btn::Abort | Btn::Retry},
        {Btn::Ignore | Btn::All | Btn::NoToAll | Btn::YesToAll | Btn::Help,
         Btn::Ignore | Btn::All | Btn::NoToAll},
    };
    for (const auto& c : cases) {
        TMessage2InfoRec info;
        InitMessage2Info(2, info);
        info.buttons = static_cast<std::uint16_t>(c.mask);
        EXPECT_EQ(Message2ToMessage(info).buttons, c.shown) << c.mask;
    }
    // FirstButtons returns fewer than the limit when fewer buttons are set, still in that order.
    EXPECT_EQ(FirstButtons(Btn::Help | Btn::Yes, 3), (std::vector<unsigned>{Btn::Yes, Btn::Help}));
}

// Mode 0 gives no check box and mode 1 a required one. Any other value, 2 or -1, gives an optional
// one. A caption of only ASCII or ideographic (U+3000) spaces counts as blank.
TEST(MessageBox2Test, CheckBoxNeedsAModeAndACaptionThatIsNotBlank) {
    struct Case {
        int mode;
        const char* caption;
        Agreement agreement;
    };
    const Case cases[] = {
        {0, "同意する", Agreement::None},
        {1, "同意する", Agreement::Required},
        {2, "同意する", Agreement::Optional},
        {-1, "同意する", Agreement::Optional},
        {1, "", Agreement::None},
        {1, "  \u3000 ", Agreement::None},
    };
    for (const auto& c : cases) {
        TMessage2InfoRec info;
        InitMessage2Info(2, info);
        info.agreeMode = c.mode;
        info.agreeCaption = c.caption;
        EXPECT_EQ(Message2ToMessage(info).agreement, c.agreement)
            << c.mode << " '" << c.caption << "'";
    }
}

// The box starts unchecked. The checked state comes from the recorder's queued agreement and is
// written back into info.agreeChecked, while the Cancel answer passes through unchanged.
TEST(MessageBox2Test, CheckBoxStateComesBackOnlyWhenItWasShown) {
    test::RecordingMessenger rec;
    TMessage2InfoRec info;
    InitMessage2Info(3, info);
    info.agreeMode = 1;
    info.agreeCaption = "確認しました";
    rec.setNextAgreement(true);
    rec.setNextAnswer(mrCancel);
    EXPECT_EQ(ShowMessage2(info), mrCancel);
    EXPECT_TRUE(info.agreeChecked);
    EXPECT_FALSE(rec.messages()[0].agreeChecked);

    // Without a caption there is no check box, whatever the messenger says.
    info.agreeCaption = " ";
    // Cleared first, so the check below shows that ShowMessage2 leaves it false when no box was
    // shown.
    info.agreeChecked = false;
    rec.setNextAgreement(true);
    ShowMessage2(info);
    EXPECT_FALSE(info.agreeChecked);
}

// Most captions carry an access-key marker such as (&Y); the two to-all buttons have none.
TEST(MessageBox2Test, CaptionsOfItsOwnButtons) {
    struct Case {
        unsigned button;
        const char* caption;
    };
    const Case cases[] = {
        {Btn::Yes, "はい(&Y)"},         {Btn::Ok, "OK(&O)"},
        {Btn::Cancel, "ｷｬﾝｾﾙ(&C)"},     {Btn::Abort, "中断(&A)"},
        {Btn::NoToAll, "すべていいえ"}, {Btn::YesToAll, "すべてはい"},
        {Btn::Help, "ヘルプ(&H)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Button2Caption(c.button), c.caption) << c.button;
}

// The copy text is a rule line, the caption and a rule line, then each of the ten lines followed
// by CRLF, blank lines included.
TEST(MessageBox2Test, CopyTextHoldsCaptionAndAllTenLines) {
    TMessage2InfoRec info;
    InitMessage2Info(0, info);
    info.lines[0].text = "一行目";
    info.lines[2].text = "三行目";
    const std::string rule = "---------------------------";
    std::string expected = rule + "\r\n警告\r\n" + rule + "\r\n一行目\r\n\r\n三行目\r\n";
    for (int i = 3; i < 10; ++i) expected += "\r\n";
    EXPECT_EQ(Message2CopyText(Message2ToMessage(info)), expected);
}

// Each line in use adds 24, counted only up to the last line with a nonzero width. An empty box is
// as tall as a one-line box.
TEST(MessageBox2Test, HeightFollowsTheLinesInUse) {
    const std::vector<int> none(10, 0);
    std::vector<int> one = none;
    one[0] = 100;
    std::vector<int> three = one;
    three[1] = 100;
    three[2] = 100;
    const auto h0 = Message2BoxSize(none, false).height;
    const auto h1 = Message2BoxSize(one, false).height;
    const auto h3 = Message2BoxSize(three, false).height;
    EXPECT_EQ(h0, h1);
    EXPECT_EQ(h3 - h1, 2 * 24);
    // The check box adds exactly kAgreeHeight.
    EXPECT_EQ(Message2BoxSize(three, true).height - h3, Message2Geometry::kAgreeHeight);
    // A line further down keeps its place: the box reaches it.
    std::vector<int> gap = none;
    gap[0] = 100;
    gap[3] = 100;
    EXPECT_EQ(Message2BoxSize(gap, false).height - h1, 3 * 24);
    // With one line in use, linesHeight is 72: 24 for the line plus 48 more.
    EXPECT_EQ(Message2BoxSize(one, false).linesHeight, 24 + 2 * 24);
}

// The width is the larger of 500 and kLineLeft plus the widest line, plus 30. For example, 0 gives
// 530, and 501 - kLineLeft gives 531.
TEST(MessageBox2Test, WidthIsAtLeast500PlusTheMargin) {
    using Message2Geometry::kLineLeft;
    struct Case {
        int lineWidth;
        int width;
    };
    const Case cases[] = {
        {0, 530},
        {500 - kLineLeft, 530},
        {501 - kLineLeft, 531},
        {900, kLineLeft + 900 + 30},
    };
    for (const auto& c : cases) {
        std::vector<int> widths(10, 0);
        widths[7] = c.lineWidth;
        // A narrower line elsewhere shows that only the widest one counts.
        widths[1] = c.lineWidth / 2;
        EXPECT_EQ(Message2BoxSize(widths, false).width, c.width) << c.lineWidth;
    }
}

// On a 600-wide box the group is centred on 300. One button is centred on it, two stand 10 either
// side of it, and three stand 10 apart with the middle one centred.
TEST(MessageBox2Test, ButtonsStandAroundTheCentre) {
    using Message2Geometry::kButtonWidth;
    const int width = 600;
    const auto one = Message2ButtonLefts(1, width);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0] + kButtonWidth / 2, 300);
    const auto two = Message2ButtonLefts(2, width);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0] + kButtonWidth, 290);
    EXPECT_EQ(two[1], 310);
    const auto three = Message2ButtonLefts(3, width);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1] + kButtonWidth / 2, 300);
    EXPECT_EQ(three[1] - (three[0] + kButtonWidth), 10);
    EXPECT_EQ(three[2] - (three[1] + kButtonWidth), 10);
}

}  // namespace
}  // namespace rendo
