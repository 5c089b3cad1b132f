/*
 * Tests TXmlSaveDoc's output byte for byte: the declaration and root end with CRLF, text and
 * attributes are escaped, Shift_JIS bytes pass through unchanged, and control characters are
 * dropped. SaveToFile results are compared with SaveToString, or read back with the xmllint
 * command, which those tests need on the path. Other tests check that a save replaces a file
 * whole, that a failed write keeps the old file, that a missing folder is refused, and which
 * element and attribute names are refused.
 */
#include <gtest/gtest.h>
#include <signal.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "export/XmlSaveDoc.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// 株式 in Shift_JIS; 0x5C is the trail byte of ソ.
const std::string kKabushiki = "\x8a\x94\x8e\xae";
const std::string kSo = "\x83\x5c";

// Throws only when the command cannot be started, and drops one trailing newline so that xmllint's
// answer compares equal to the plain value.
std::string Run(const std::string& command) {
    std::string out;
    if (test::RunCommand(command, out) < 0) throw std::runtime_error("cannot run: " + command);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Expression and file are each put in single quotes for the shell, and 2>&1 folds xmllint's errors
// into the answer, so a parse failure shows up as a mismatch.
std::string XPath(const fs::path& file, const std::string& expr) {
    return Run("xmllint --xpath '" + expr + "' '" + file.string() + "' 2>&1");
}

TEST(XmlSaveDocTest, WritesTheExactBytes) {
    // An empty third argument leaves standalone out of the declaration.
    TXmlSaveDoc doc("1.0", "Shift_JIS", "");
    TXmlNode root = doc.CreateRoot("REPORT");
    TXmlNode a = doc.AddElement(root, "A", "Count", "1");
    doc.AddTextElement(a, "NAME", kKabushiki + kSo);
    doc.AddTextElement(a, "TAG", "<tag>");
    doc.AddTextElement(a, "CO", "A&B");
    doc.AddTextElement(a, "EMPTY", "", "Count", "2");
    doc.AddElement(TXmlNode(), "B");  // no parent: after A, under the root
    doc.AddTextElement(root, "Q", "x", "v", "a&b<c>\"d");

    // In text, & < > are escaped; in an attribute, & < and the double quote are, but > is not:
    // a&b<c>"d becomes a&amp;b&lt;c>&quot;d. Empty text gives a self-closed element.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<REPORT><A Count=\"1\"><NAME>" +
        kKabushiki + kSo +
        "</NAME><TAG>&lt;tag&gt;</TAG><CO>A&amp;B</CO><EMPTY Count=\"2\"/></A><B/>"
        "<Q v=\"a&amp;b&lt;c>&quot;d\">x</Q></REPORT>\r\n";
    EXPECT_EQ(doc.SaveToString(), expected);

    test::TempDir dir;
    doc.SaveToFile((dir / "out.xml").string());
    EXPECT_EQ(test::ReadFileBytes(dir / "out.xml"), expected);
}

// The default constructor gives the same declaration as ("1.0", "Shift_JIS", ""); CreateRoot's
// second argument becomes an xmlns attribute on the root.
TEST(XmlSaveDocTest, DeclarationCarriesStandaloneOnlyWhenGiven) {
    TXmlSaveDoc plain;
    plain.CreateRoot("R");
    EXPECT_EQ(plain.SaveToString(), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<R/>\r\n");
    TXmlSaveDoc withStandalone("1.0", "Shift_JIS", "yes");
    withStandalone.CreateRoot("R", "urn:x");
    EXPECT_EQ(withStandalone.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\r\n"
              "<R xmlns=\"urn:x\"/>\r\n");
}

TEST(XmlSaveDocTest, SpecialCharactersAndShiftJisReadBackUnchanged) {
    // The value already contains &amp;, which must be escaped again, so that the reader returns
    // those five characters literally.
    const std::string tricky = "A&B <x> \"q\" &amp;";
    TXmlSaveDoc doc;
    TXmlNode root = doc.CreateRoot("REPORT");
    doc.AddTextElement(root, "T", tricky, "a", tricky);
    doc.AddTextElement(root, "J", kKabushiki + kSo);
    test::TempDir dir;
    const fs::path file = dir / "link.xml";
    doc.SaveToFile(file.string());

    EXPECT_EQ(XPath(file, "string(/REPORT/T)"), tricky);
    EXPECT_EQ(XPath(file, "string(/REPORT/T/@a)"), tricky);
    EXPECT_EQ(XPath(file, "string(/REPORT/J)"), "株式ソ");  // xmllint answers in UTF-8
}

// XML 1.0 has no way to write a control character other than tab, LF and CR,
// not even as a character reference; one in a name of the books must not make
// the whole link file unreadable. Nodes and raw sections agree.
TEST(XmlSaveDocTest, ControlCharactersAreLeftOut) {
    // value is the input; text and attribute are the expected body and attribute value.
    struct Case {
        std::string value, text, attribute;
    };
    // In attributes, tab, CR and LF become character references, since XML attribute normalisation
    // would turn them into spaces; in text they stay. A control byte after a Shift_JIS pair is
    // dropped and the pair kept.
    const Case cases[] = {
        {"a\001b", "ab", "ab"},
        {"\037x\013\177", "x\177", "x\177"},  // DEL is a character of XML 1.0
        {"a\tb\r\nc\x0c", "a\tb\r\nc", "a&#09;b&#13;&#10;c"},
        {kSo + "\x1b", kSo, kSo},
    };
    for (const Case& c : cases) {
        const std::string expected =
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<R><T a=\"" + c.attribute + "\">" +
            c.text + "</T></R>\r\n";
        TXmlSaveDoc nodes;
        nodes.AddTextElement(nodes.CreateRoot("R"), "T", c.value, "a", c.value);
        EXPECT_EQ(nodes.SaveToString(), expected) << c.text;

        // The same value through the byte writers must give the node output byte for byte.
        std::string bytes = "<T a=\"";
        AppendXmlAttribute(bytes, c.value);
        bytes += "\">";
        AppendXmlText(bytes, c.value);
        bytes += "</T>";
        TXmlSaveDoc raw;
        raw.AddRawElement(raw.CreateRoot("R")).Append(bytes);
        EXPECT_EQ(raw.SaveToString(), expected) << c.text;
    }

    // With the control byte dropped, the file parses and the reader sees "ab".
    TXmlSaveDoc doc;
    doc.AddTextElement(doc.CreateRoot("R"), "T", "a\001b");
    test::TempDir dir;
    const fs::path file = dir / "link.xml";
    doc.SaveToFile(file.string());
    EXPECT_EQ(XPath(file, "string(/R/T)"), "ab");
}

// The target starts with 10000 bytes, far more than the new document, so any leftover tail would
// show; afterwards the folder must hold only that one file.
TEST(XmlSaveDocTest, SaveReplacesAnExistingFileWhole) {
    test::TempDir dir;
    const fs::path file = dir / "link.xml";
    test::WriteFileBytes(file, std::string(10000, 'x'));
    TXmlSaveDoc doc;
    doc.CreateRoot("R");
    doc.SaveToFile(file.string());
    EXPECT_EQ(test::ReadFileBytes(file), doc.SaveToString());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A write that fails half-way (here: the file-size limit) must leave the old
// file as it was and no temporary file behind. (A file-size limit makes the
// write fail; Windows has none, and its replace step is tested in platform.)
#ifndef _WIN32
TEST(XmlSaveDocTest, FailedWriteLeavesExistingFileUntouched) {
    test::TempDir dir;
    const fs::path file = dir / "link.xml";
    const std::string old = "<old/>";
    test::WriteFileBytes(file, old);

    TXmlSaveDoc doc;
    TXmlNode root = doc.CreateRoot("R");
    // A hundred elements make the document far larger than the 64-byte limit set below.
    for (int i = 0; i < 100; ++i) doc.AddTextElement(root, "E", "some text");

    // The file size limit makes the write fail part way; SIGXFSZ is ignored first, since its
    // default action ends the process, and the write fails with an error instead.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(doc.SaveToFile(file.string()), std::system_error);
    // Limit and handler are restored before the file checks, so the rest of the run writes without
    // them.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(test::ReadFileBytes(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif

TEST(XmlSaveDocTest, SaveIntoMissingFolderThrows) {
    test::TempDir dir;
    TXmlSaveDoc doc;
    doc.CreateRoot("R");
    // A save into a folder that does not exist throws std::system_error instead of creating the
    // folder.
    EXPECT_THROW(doc.SaveToFile((dir / "no" / "link.xml").string()), std::system_error);
}

// Element names may not start with a digit or hyphen, be empty, or contain a space, < or &; an
// attribute name with = is refused too. Dots, hyphens, digits and underscores inside a name are
// accepted.
TEST(XmlSaveDocTest, MalformedNamesAreRefused) {
    TXmlSaveDoc doc;
    EXPECT_THROW(doc.CreateRoot("1R"), std::invalid_argument);
    TXmlNode root = doc.CreateRoot("R");
    for (const char* bad : {"", "a b", "a<b", "a&b", "-a"})
        EXPECT_THROW(doc.AddElement(root, bad), std::invalid_argument) << bad;
    EXPECT_THROW(doc.AddElement(root, "E", "x=y", "v"), std::invalid_argument);
    EXPECT_NO_THROW(doc.AddElement(root, "KANJYOKAMOKU_CODE.x-1"));
}

}  // namespace
}  // namespace rendo
