/*
 * Checks how an error message and its detail are joined into one box, and how comma-separated text
 * is broken into lines. A recording messenger keeps every box shown so its text, type and buttons
 * can be compared.
 */
#include "controls/ErrorDetail.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace rendo {
namespace {

TEST(ErrorDetailTest, DetailFollowsUnderItsHeading) {
    struct Case {
        const char* message;
        const char* detail;
        const char* shown;
    };
    // The detail follows two carriage returns and a bracketed heading. An empty detail leaves the
    // message alone, while an empty message still gets the heading before its detail.
    const Case cases[] = {
        {"接続に失敗しました。", "IBXエラーコード:335544344",
         "接続に失敗しました。\r\r[詳細情報]\rIBXエラーコード:335544344"},
        {"接続に失敗しました。", "", "接続に失敗しました。"},
        {"", "detail", "\r\r[詳細情報]\rdetail"},
    };
    for (const auto& c : cases) {
        test::RecordingMessenger rec;
        ShowErrorDetail(c.message, c.detail, MsgType::Warning);
        ASSERT_EQ(rec.messages().size(), 1u) << c.shown;
        EXPECT_EQ(rec.messages()[0].text, c.shown);
        EXPECT_EQ(rec.messages()[0].type, MsgType::Warning);
        EXPECT_EQ(rec.messages()[0].buttons, Btn::Ok);
    }
}

TEST(ErrorDetailTest, NothingToSayShowsNothing) {
    test::RecordingMessenger rec;
    ShowErrorDetail("", "", MsgType::Error);
    EXPECT_TRUE(rec.messages().empty());
}

TEST(ErrorDetailTest, ShowLinesBreaksAtTheFirstFiftyCommas) {
    test::RecordingMessenger rec;
    ShowLines("試算表読込,Error,,x", MsgType::Error);
    // The 52 numbers carry 52 commas. The first fifty become carriage returns and the two after 50
    // and 51 stay, so the expected text ends "50,51,".
    std::string many, expected;
    for (int i = 0; i < 52; ++i) {
        many += std::to_string(i) + ",";
        expected += std::to_string(i) + (i < 50 ? "\r" : ",");
    }
    ShowLines(many, MsgType::Information);
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].text, "試算表読込\rError\r\rx");
    EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
    EXPECT_EQ(rec.messages()[1].text, expected);
}

}  // namespace
}  // namespace rendo
