#include <gtest/gtest.h>

#include "controls/Message.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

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
    EXPECT_EQ(ShowMessage("a\rb", MsgType::Confirmation, Btn::Yes | Btn::No), mrNo);
    EXPECT_EQ(ShowMessage("c", MsgType::Error), mrOk);
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].type, MsgType::Confirmation);
    EXPECT_EQ(rec.texts()[1], "c");
}

}  // namespace
}  // namespace rendo
