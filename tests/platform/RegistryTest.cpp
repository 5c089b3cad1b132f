/*
 * Tests TRegistry, which reads registry keys from an INI file. Each section header is a key path,
 * and every ancestor of a section also exists as a key. Key and value names compare without case,
 * but double-byte characters are left as they are. A section repeated later overrides the values
 * listed earlier. Also checks how the file is located: the registry variable when it is set,
 * otherwise registry.ini in the common data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "support/TestSupport.h"

namespace rendo::platform {
namespace {

// Shift_JIS value whose last byte is 0x5C (ソ).
const std::string kSo = "\x83\x5c";

// The file uses CRLF line ends and starts with a comment line. It repeats one section in other
// case, has a key that exists only through its subsection, and has a sibling whose name begins
// with another's.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        test::WriteFileBytes(dir_ / "reg.ini",
                             "; the accounting product's keys\r\n"
                             "[SOFTWARE\\NORVEL\\VADADOROZOR08]\r\n"
                             "Product = Zaimu " +
                                 kSo +
                                 "\r\n"
                                 "Version=8.0.0\r\n"
                                 "[SOFTWARE\\Norvel\\Kerdan\\Sub]\r\n"
                                 "[software\\norvel\\vadadorozor08]\r\n"
                                 "VERSION=8.0.1\r\n"
                                 "[SOFTWARE\\NORVEL\\Dudizoro]\r\n"
                                 "[SOFTWARE\\NORVELX]\r\n"
                                 "Product=x\r\n");
    }
    // Every call reads the file anew, so a test that rewrites reg.ini first sees the new contents.
    TRegistry Open() const { return TRegistry((dir_ / "reg.ini").string()); }

    test::TempDir dir_;
};

// "" exists as the root of every section. Keys match whole backslash-separated names, never a bare
// prefix.
TEST_F(RegistryTest, KeysExistBySectionOrBySectionBelow) {
    const TRegistry reg = Open();
    struct Case {
        const char* key;
        bool exists;
    };
    const Case cases[] = {
        {"SOFTWARE\\NORVEL\\VADADOROZOR08", true},
        {"\\software\\norvel\\Vadadorozor08", true},  // leading "\" and case ignored
        {"SOFTWARE\\NORVEL\\KERDAN", true},           // only a section below it
        {"SOFTWARE\\NORVEL", true},
        {"SOFTWARE", true},
        {"", true},
        {"SOFTWARE\\NORV", false},  // a prefix that is no whole name
        {"SOFTWARE\\NORVEL\\KERDAN\\Sub\\More", false},
        {"SYSTEM", false},
    };
    for (const auto& c : cases) EXPECT_EQ(reg.KeyExists(c.key), c.exists) << c.key;
}

// Each subkey is listed once, with the case of its first appearance. "NORVELX" appears only under
// SOFTWARE, not under NORVEL.
TEST_F(RegistryTest, SubKeysInFirstAppearanceOrderOnce) {
    const TRegistry reg = Open();
    EXPECT_EQ(reg.SubKeyNames("\\SOFTWARE\\NORVEL"),
              (std::vector<std::string>{"VADADOROZOR08", "Kerdan", "Dudizoro"}));
    EXPECT_EQ(reg.SubKeyNames("software"), (std::vector<std::string>{"NORVEL", "NORVELX"}));
    EXPECT_EQ(reg.SubKeyNames("SOFTWARE\\NORVEL\\Dudizoro"), std::vector<std::string>{});
    EXPECT_EQ(reg.SubKeyNames("SYSTEM"), std::vector<std::string>{});
}

// Blanks around "=" are trimmed from the value name, and value names ignore case. A value is found
// only at its own key, never at a parent key.
TEST_F(RegistryTest, ValuesKeepTheirBytesAndTheLaterOneWins) {
    const TRegistry reg = Open();
    const std::string key = "SOFTWARE\\NORVEL\\VADADOROZOR08";
    EXPECT_EQ(reg.ReadString(key, "Product"), "Zaimu " + kSo);
    EXPECT_EQ(reg.ReadString(key, "product"), "Zaimu " + kSo);
    EXPECT_EQ(reg.ReadString(key, "Version"), "8.0.1");  // repeated section, listed later
    EXPECT_EQ(reg.ReadString(key, "Type"), std::nullopt);
    EXPECT_EQ(reg.ReadString("SOFTWARE\\NORVEL", "Product"), std::nullopt);
}

TEST_F(RegistryTest, CaseFoldingLeavesDoubleByteCharactersAlone) {
    // ア (0x83 0x41) and ヂ (0x83 0x61) would be the same name if trail bytes
    // were folded like ASCII letters.
    test::WriteFileBytes(dir_ / "reg.ini", "[K\x83\x41]\nv=1\n");
    // Opened after the fixture's file was overwritten, so only this one section exists.
    const TRegistry reg = Open();
    EXPECT_TRUE(reg.KeyExists("k\x83\x41"));
    EXPECT_FALSE(reg.KeyExists("K\x83\x61"));
    EXPECT_EQ(FoldKeyName("AbC\x83\x41Z"), "abc\x83\x41z");
}

// A file that does not exist behaves as an empty registry: even "SOFTWARE" is absent and the root
// has no subkeys.
TEST_F(RegistryTest, MissingFileIsAnEmptyRegistry) {
    const TRegistry reg((dir_ / "none.ini").string());
    EXPECT_FALSE(reg.KeyExists("SOFTWARE"));
    EXPECT_TRUE(reg.SubKeyNames("").empty());
    EXPECT_EQ(reg.ReadString("SOFTWARE", "x"), std::nullopt);
}

// With the registry variable unset, the path falls back to registry.ini inside the common
// application-data folder. Once the variable is set, its value is used as given.
TEST(RegistryFileTest, VariableElseCommonAppData) {
    test::ScopedEnv appData("ORVANE_COMMON_APPDATA", "/data/common");
    {
        test::ScopedEnv reg("ORVANE_REGISTRY", std::nullopt);
        EXPECT_EQ(RegistryFilePath(), "/data/common/registry.ini");
    }
    test::ScopedEnv reg("ORVANE_REGISTRY", "/etc/orvane/reg.ini");
    EXPECT_EQ(RegistryFilePath(), "/etc/orvane/reg.ini");
}

// The default constructor reads the file named by RegistryFilePath.
TEST(RegistryFileTest, DefaultConstructorReadsTheRegistryFile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "r.ini", "[A\\B]\nx=y\n");
    test::ScopedEnv reg("ORVANE_REGISTRY", (dir / "r.ini").string());
    EXPECT_EQ(TRegistry().ReadString("a\\b", "X"), "y");
}

}  // namespace
}  // namespace rendo::platform
