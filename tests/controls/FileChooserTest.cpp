/*
 * Checks that a file filter string splits into label and pattern entries. It also checks that
 * save-file requests go to a recording chooser, which answers from a queue and keeps each request
 * it was given.
 */
#include "controls/FileChooser.h"

#include <gtest/gtest.h>

#include "support/RecordingUi.h"

namespace rendo {
namespace {

using Patterns = std::vector<std::string>;

TEST(FileChooserTest, FilterSplitsIntoLabelsAndPatterns) {
    struct Case {
        const char* filter;
        std::vector<FileFilterEntry> expected;
    };
    // Fields alternate label and pattern, separated by '|'. A pattern field splits on ';' with the
    // surrounding spaces dropped, so "*.xml; *.XML" gives two patterns.
    const Case cases[] = {
        {"中間ﾌｧｲﾙ (*.xml)|*.XML|すべてのﾌｧｲﾙ(*.*)|*.*",
         {{"中間ﾌｧｲﾙ (*.xml)", {"*.XML"}}, {"すべてのﾌｧｲﾙ(*.*)", {"*.*"}}}},
        {"XML|*.xml; *.XML", {{"XML", {"*.xml", "*.XML"}}}},
        // A label left without its pattern, or with an empty one, is no choice.
        {"A|*.a|B", {{"A", {"*.a"}}}},
        {"A||B|*.b", {{"B", {"*.b"}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto got = SplitFileFilter(c.filter);
        ASSERT_EQ(got.size(), c.expected.size()) << c.filter;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].label, c.expected[i].label) << c.filter;
            EXPECT_EQ(got[i].patterns, c.expected[i].patterns) << c.filter;
        }
    }
}

TEST(FileChooserTest, RecorderAnswersFromItsQueueThenCancels) {
    // With no recorder in place the call returns no file. Once the recorder's queued answer is
    // used up, later calls cancel too, and the requests are kept in the order they came.
    EXPECT_EQ(ChooseSaveFile({}), std::nullopt);
    test::RecordingFileChooser chooser;
    chooser.setNextAnswer("/tmp/a.xml");
    FileChooserRequest request;
    request.title = "中間ﾌｧｲﾙの指定";
    EXPECT_EQ(ChooseSaveFile(request), std::optional<std::string>("/tmp/a.xml"));
    EXPECT_EQ(ChooseSaveFile(request), std::nullopt);
    ASSERT_EQ(chooser.requests().size(), 2u);
    EXPECT_EQ(chooser.requests()[0].title, "中間ﾌｧｲﾙの指定");
}

}  // namespace
}  // namespace rendo
