#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

// A section line that is never closed is skipped as a whole: its keys stay in
// the section above, and writing the file back changes nothing else (before,
// they went into a section named by the broken line and the next key, and
// every save added a line to that name).
TEST(IniFileTest, UnclosedSectionLineIsSkipped) {
    struct Case {
        const char* file;
        std::vector<std::string> sections;
        std::string firstText;  // the first section's key=value lines
    };
    const Case cases[] = {
        {"[A]\r\nx=1\r\n[B\r\ny=2\r\n[C]\r\nz=3\r\n", {"A", "C"}, "x=1\ny=2"},
        {"[A]\nx=1\n  [DATAINFO\x95\x5c KEY=v\ny=2\n", {"A"}, "x=1\ny=2"},
        {"[A\ny=2\n", {""}, "y=2"},  // no section above: the keys before any section
        {"[A]\n[B\n]\ny=2\n", {"A"}, "y=2"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto path = dir / "settings.ini";
        test::WriteFileBytes(path, c.file);
        IniFile ini(path.string());
        ASSERT_TRUE(ini.Load()) << c.file;
        EXPECT_EQ(ini.Sections(), c.sections) << c.file;
        EXPECT_EQ(ini.SectionText(c.sections.front()), c.firstText) << c.file;

        ASSERT_TRUE(ini.Save());
        const std::string once = test::ReadFileBytes(path);
        IniFile again(path.string());
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.Sections(), c.sections) << c.file;
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(test::ReadFileBytes(path), once) << c.file;
    }
}

// The reader takes a UTF-8 signature at the start of a file for one and drops
// it, so a first key beginning with those bytes must not be written there.
TEST(IniFileTest, FirstKeyKeepsBytesThatLookLikeASignature) {
    test::TempDir dir;
    const auto path = dir / "settings.ini";
    test::WriteFileBytes(path, "[A]\nx=1\n");
    IniFile ini(path.string());
    ASSERT_TRUE(ini.Load());
    ini.Write("", "\xEF\xBB\xBFkey", "v");
    ASSERT_TRUE(ini.Save());
    IniFile again(path.string());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Read("", "\xEF\xBB\xBFkey"), "v");
    EXPECT_EQ(again.Read("A", "x"), "1");
}

}  // namespace
}  // namespace rendo
