/*
 * Tests TComDataExport and its helpers. The constructor reads the source product's name and
 * version from a registry-file section chosen by the product-information keys, and derives the
 * data and ini folders from the data-root variable. It also reads the remembered company, link
 * path and data from the memory file. Values changed on an object are in that file once its scope
 * ends, as the next object shows. The fixture points both variables at a temporary folder and
 * resets ProductInfo before and after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "controls/FileFailure.h"
#include "env/ProductInfo.h"
#include "export/ComDataExport.h"
#include "export/XmlSaveDoc.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// Product text written into the registry file and expected back as the program name and inside the
// title.
const std::string kMaderu = "\x83\x7d\x81\x5b\x83\x66\x83\x8b\x8d\xe0\x96\xb1";  // マーデル財務

// An exporter environment of its own: data root, registry file, defaults.
class ComDataExportTest : public ::testing::Test {
protected:
    ComDataExportTest()
        : appData_("ORVANE_COMMON_APPDATA", dir_.str()),
          registry_("ORVANE_REGISTRY", (dir_ / "registry.ini").string()) {
        ProductInfo() = TAppInfoRec{};
    }
    // Reset again so that keys one test sets, as RegistryKeysComeFromProductInformation does,
    // cannot reach the next test.
    ~ComDataExportTest() override { ProductInfo() = TAppInfoRec{}; }

    void WriteRegistry(const std::string& text) {
        test::WriteFileBytes(dir_ / "registry.ini", text);
    }
    fs::path MemoryFile() const { return dir_ / "norvel" / "vadadorozor" / "ini" / "Orvane.ini"; }

    // Declared before appData_ and registry_; members initialize in declaration order, so the
    // folder exists when their initializers read dir_.
    test::TempDir dir_;
    test::ScopedEnv appData_;
    test::ScopedEnv registry_;
};

TEST_F(ComDataExportTest, HeaderBytes) {
    WriteRegistry("[SOFTWARE\\NORVEL\\VADADOROZOR08]\r\nProduct=" + kMaderu +
                  "\r\nVersion=8.0.2\r\n");
    // Function id 3 is written as FUNCTIONID, and the registry's version as PROGRAMVER.
    TComDataExport exp(3, "/tmp/x.xml");
    exp.tradeName = "A&B\x8a\x94\x8e\xae";  // A&B株式
    exp.yearStart = 45383;                  // 2024-04-01
    exp.yearEnd = 45747;                    // 2025-03-31

    TXmlSaveDoc doc;
    exp.WriteSystemHeader(doc);
    exp.WriteBasicSection(doc);
    exp.WriteData(doc);
    // The ampersand is escaped, the serial year days come out as eight digits, and the declaration
    // and the closing tag each end in CRLF.
    EXPECT_EQ(doc.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
              "<REPORT><SYSTEM><GYOUMUPREFIX>UG13</GYOUMUPREFIX><VERSION>1</VERSION>"
              "<FUNCTIONID>3</FUNCTIONID><CONNECTEDPROGRAMVER>8.0.0</CONNECTEDPROGRAMVER>"
              "<PROGRAMNAME>" +
                  kMaderu +
                  "</PROGRAMNAME><PROGRAMVER>8.0.2</PROGRAMVER></SYSTEM>"
                  "<BASIC><KOMONSAKINAME>A&amp;B\x8a\x94\x8e\xae</KOMONSAKINAME>"
                  "<JIGYOUNENDOFROM>20240401</JIGYOUNENDOFROM>"
                  "<JIGYOUNENDOTO>20250331</JIGYOUNENDOTO></BASIC></REPORT>\r\n");
    EXPECT_EQ(exp.title, "内訳概況書のオルヴァン from マーデル財務（内訳書）");
    EXPECT_EQ(exp.targetProductName, "内訳概況書のオルヴァン（内訳書）");
    EXPECT_TRUE(
        TComDataExport::VersionAtLeast(exp.sourceProductVersion, exp.requiredSourceVersion));
}

TEST_F(ComDataExportTest, FoldersFollowTheDataRoot) {
    TComDataExport exp(0, "");
    EXPECT_EQ(exp.dataFolder, (dir_ / "norvel" / "vadadorozor").string());
    EXPECT_EQ(exp.iniFolder, (dir_ / "norvel" / "vadadorozor" / "ini").string());
    EXPECT_TRUE(fs::is_directory(exp.iniFolder));
    EXPECT_EQ(exp.MemoryFilePath(), MemoryFile().string());
}

TEST_F(ComDataExportTest, WithoutMatchingSubKeyNameAndVersionAreEmpty) {
    // Neither a missing file nor sections that differ in the middle key or the trailing number
    // match. Name and version stay empty, the title keeps an empty gap, and an empty version
    // fails.
    const std::optional<std::string> registries[] = {
        std::nullopt,  // no registry file at all
        "[SOFTWARE\\NORVEL\\KERDAN08]\nProduct=K\nVersion=8.0.0\n"
        "[SOFTWARE\\NORVEL\\VADADOROZOR09]\nProduct=N\nVersion=9.0.0\n"
        "[SOFTWARE\\OTHER\\VADADOROZOR08]\nProduct=O\nVersion=8.0.0\n",
    };
    for (const auto& r : registries) {
        fs::remove(dir_ / "registry.ini");
        if (r) WriteRegistry(*r);
        TComDataExport exp(0, "");
        EXPECT_EQ(exp.sourceProductName, "");
        EXPECT_EQ(exp.sourceProductVersion, "");
        EXPECT_EQ(exp.title, "内訳概況書のオルヴァン from （内訳書）");
        EXPECT_FALSE(
            TComDataExport::VersionAtLeast(exp.sourceProductVersion, exp.requiredSourceVersion));
    }
}

TEST_F(ComDataExportTest, LaterMatchingSubKeyWinsInAnyLetterCase) {
    // The sub-key matches in any letter case and with extra text around it, and the later of two
    // matches wins. The section with a different trailing number is skipped.
    WriteRegistry(
        "[Software\\Norvel\\VadadorozOR08]\nProduct=first\nVersion=8.0.0\n"
        "[SOFTWARE\\NORVEL\\xvadadorozor08 Pro]\nProduct=second\nVersion=8.1.0\n"
        "[SOFTWARE\\NORVEL\\VADADOROZOR07]\nProduct=old\nVersion=7.0.0\n");
    TComDataExport exp(0, "");
    EXPECT_EQ(exp.sourceProductName, "second");
    EXPECT_EQ(exp.sourceProductVersion, "8.1.0");
}

TEST_F(ComDataExportTest, RegistryKeysComeFromProductInformation) {
    // The searched section is built from regKey, without its leading backslash, and zaimuRegKey
    // followed by "08"; the default section is then ignored.
    ProductInfo().regKey = "\\SOFTWARE\\TAVENLIX";
    ProductInfo().zaimuRegKey = "ZAIMU";
    WriteRegistry(
        "[SOFTWARE\\NORVEL\\VADADOROZOR08]\nProduct=norvel\n"
        "[SOFTWARE\\TAVENLIX\\ZAIMU08]\nProduct=tavenlix\n");
    TComDataExport exp(0, "");
    EXPECT_EQ(exp.sourceProductName, "tavenlix");
}

TEST(VersionAtLeastTest, ComparesUpToThreeNumbers) {
    struct Case {
        const char* version;
        const char* required;
        bool passes;
    };
    // Missing parts count as zero, so "8.1" and "9" pass "8.0.0". A version must also be above
    // zero, so "0.0.0" fails even an empty requirement while "0.0.1" passes it.
    const Case cases[] = {
        {"8.0.0", "8.0.0", true},
        {"8.0.1", "8.0.0", true},
        {"8.1", "8.0.0", true},
        {"9", "8.0.0", true},
        {"10.0.0", "8.0.0", true},
        {"7.9.99", "8.0.0", false},
        {"8.0.0.1", "8.0.0", false},  // four parts read as 0
        {"", "8.0.0", false},
        {"abc", "8.0.0", false},
        {"0.0.0", "", false},  // zero never passes
        {"0.0.1", "", true},
        {"8.x.5", "8.0.5", true},    // a part that is no number is 0
        {"8.0.100", "8.1.0", true},  // 0800100 > 080100: digits are joined, not compared per part
        {"99999999999.0.0", "8.0.0", false},  // out of range counts as 0
        {"8.-1.0", "0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TComDataExport::VersionAtLeast(c.version, c.required), c.passes)
            << c.version << " vs " << c.required;
}

TEST_F(ComDataExportTest, LinkKindZeroGivesFunctionOneAndRemembersTheFile) {
    test::WriteFileBytes(MemoryFile(), "[UTIWAKESYO]\r\nEXPORTFILE=/home/u/link.xml\r\n");
    {
        // Link kind 0 reports function 1 and takes its path from EXPORTFILE under UTIWAKESYO. The
        // path set here is saved for the next object.
        TComDataExport exp(0, "");
        EXPECT_EQ(exp.functionId, 1);
        EXPECT_EQ(exp.linkFilePath, "/home/u/link.xml");
        exp.linkFilePath = "/home/u/other.xml";
    }
    TComDataExport again(0, "");
    EXPECT_EQ(again.linkFilePath, "/home/u/other.xml");
}

TEST_F(ComDataExportTest, LinkKindFromParentKeepsItsPathAndLeavesTheMemory) {
    test::WriteFileBytes(MemoryFile(), "[UTIWAKESYO]\r\nEXPORTFILE=/home/u/link.xml\r\n");
    {
        // A non-zero kind becomes the function id and the parent's path the link path. That path
        // is not saved, so the next plain object still reads the remembered one.
        TComDataExport exp(5, "/parent/file.xml");
        EXPECT_EQ(exp.functionId, 5);
        EXPECT_EQ(exp.linkFilePath, "/parent/file.xml");
    }
    TComDataExport alone(0, "");
    EXPECT_EQ(alone.linkFilePath, "/home/u/link.xml");
}

TEST_F(ComDataExportTest, MemoryFileKeepsDataByteForByte) {
    // Shift_JIS with 0x5C trail bytes (ソ, 表), one of them last, and a "\"
    // and ";" that must not be read as escapes or comments.
    const std::string data = "A\\B;c \x83\x5c\x95\x5cx=1,\"q\"\x83\x5c";
    const std::string company = "\x8a\x94\x8e\xae\x89\xef\x8e\xd0\x83\x5c";  // 株式会社ソ
    test::WriteFileBytes(MemoryFile(), "[OTHER]\r\nKEEP=1\r\n[UTIWAKESYO]\r\nDATA=" + data +
                                           "\r\nKOMONSAKI=" + company + "\r\n");
    {
        TComDataExport exp(0, "");
        EXPECT_EQ(exp.rememberedData, data);
        EXPECT_EQ(exp.tradeName, company);
    }
    // Read after the object's scope has ended; the OTHER section must survive the rewrite.
    const std::string written = test::ReadFileBytes(MemoryFile());
    // Written back in the line ending the file had.
    EXPECT_NE(written.find("DATA=" + data + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("KEEP=1"), std::string::npos) << written;
    TComDataExport again(0, "");
    EXPECT_EQ(again.rememberedData, data);
    EXPECT_EQ(again.tradeName, company);
}

// Texts from the books and from the operator go into the memory file as
// one value each: a line break in them never starts a key of its own.
TEST_F(ComDataExportTest, LineBreaksInRememberedTextsStartNoKeys) {
    struct Case {
        const char* what;
        std::string company, path;
    };
    const Case cases[] = {
        {"company CR LF", "\x8a\x94\r\nEXPORTFILE=/tmp/planted.xml", "/home/u/link.xml"},
        {"company LF", "\x8a\x94\nEXPORTFILE=/tmp/planted.xml", "/home/u/link.xml"},
        {"company CR", "\x8a\x94\rEXPORTFILE=/tmp/planted.xml", "/home/u/link.xml"},
        {"company section", "\x8a\x94\r\n[UTIWAKESYO]\r\nEXPORTFILE=/tmp/planted.xml",
         "/home/u/link.xml"},
        {"path", "\x8a\x94", "/home/u/link.xml\r\nKOMONSAKI=planted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a memory file, so only this object's save fills it.
        fs::remove(MemoryFile());
        {
            TComDataExport exp(0, "");
            exp.tradeName = c.company;
            exp.linkFilePath = c.path;
            EXPECT_TRUE(exp.SaveMemoryFile());
        }
        const std::string written = test::ReadFileBytes(MemoryFile());
        // find and rfind agree only when the text occurs at most once; both give npos when it is
        // absent.
        EXPECT_EQ(written.find("planted.xml\r\n"), written.rfind("planted.xml\r\n")) << written;
        TComDataExport again(0, "");
        EXPECT_EQ(again.linkFilePath.find("/tmp/planted.xml"), std::string::npos)
            << again.linkFilePath;
        EXPECT_NE(again.tradeName, "planted");
        // rfind from position 0 checks that tradeName still begins with its two leading bytes.
        EXPECT_EQ(again.tradeName.rfind("\x8a\x94", 0), 0u) << again.tradeName;
        for (const char* key : {"\nEXPORTFILE=", "\nKOMONSAKI=", "\nDATA="}) {
            const std::size_t first = written.find(key);
            EXPECT_EQ(first, written.rfind(key)) << key << " twice in " << written;
        }
    }
}

TEST_F(ComDataExportTest, MissingMemoryFileReadsEmptyAndIsCreated) {
    {
        TComDataExport exp(0, "");
        EXPECT_EQ(exp.rememberedData, "");
        EXPECT_EQ(exp.tradeName, "");
        EXPECT_EQ(exp.linkFilePath, "");
        exp.tradeName = "\x8a\x94";
    }
    TComDataExport again(0, "");
    EXPECT_EQ(again.tradeName, "\x8a\x94");
}

// A pipe or a folder in the memory file's place: read as empty at once
// (never waiting for a writer), never replaced, and the failed write said.
TEST_F(ComDataExportTest, MemoryFileInTheWayIsNeitherWaitedOnNorReplaced) {
    fs::create_directories(MemoryFile().parent_path());
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::file_type type;
    };
    const Case cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(MemoryFile().c_str(), 0600), 0); }, fs::file_type::fifo},
        {"folder", [&] { fs::create_directory(MemoryFile()); }, fs::file_type::directory},
    };
    for (const Case& c : cases) {
        c.make();
        // The constructor runs in a child process under a ten-second alarm, so blocking on the
        // pipe kills the child and fails the check instead of hanging. Exit code 0 means both
        // values were read as empty.
        EXPECT_EXIT(
            {
                ::alarm(10);
                TComDataExport exp(0, "");
                std::_Exit(exp.tradeName.empty() && exp.linkFilePath.empty() ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
        test::RecordingMessenger messenger;
        {
            TComDataExport exp(0, "");
            exp.tradeName = "\x8a\x94";
            EXPECT_FALSE(exp.SaveMemoryFile()) << c.what;
        }
        ASSERT_EQ(messenger.messages().size(), 1u) << c.what;
        EXPECT_EQ(messenger.messages()[0].type, MsgType::Error) << c.what;
        EXPECT_TRUE(messenger.shown("前回の指定内容を記憶するファイルを書き込めませんでした。\r" +
                                    MemoryFile().string()))
            << c.what;
        // symlink_status looks at the entry itself, so an unchanged type shows that the pipe or
        // folder was not replaced.
        EXPECT_EQ(fs::symlink_status(MemoryFile()).type(), c.type) << c.what;
        EXPECT_TRUE(StateWriteFailed());
        // The failed write left this flag set; clearing it keeps it from reaching the next case
        // and later tests.
        ClearStateWriteFailed();
        fs::remove(MemoryFile());
    }
}

TEST(DateToYmdTest, DayCountsFromDelphiEpoch) {
    // Serial day numbers come out as eight digits, year, then month, then day, counting from day
    // 0; 36585 checks a leap day.
    EXPECT_EQ(DateToYmd(0), "18991230");
    EXPECT_EQ(DateToYmd(2), "19000101");
    EXPECT_EQ(DateToYmd(36585), "20000229");
    EXPECT_EQ(DateToYmd(45747), "20250331");
}

}  // namespace
}  // namespace rendo
