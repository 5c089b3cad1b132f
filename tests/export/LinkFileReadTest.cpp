// The reader takes back what the writer wrote, byte for byte, and tells a
// link file from anything else in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/ProductInfo.h"
#include "export/ComDataExport.h"
#include "export/LinkChanges.h"
#include "export/LinkFileRead.h"
#include "export/LinkRows.h"
#include "export/UtiwakesyoDataMake.h"
#include "export/XmlSaveDoc.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Names the kind so that Flat's first line reads clearly in a failure message; "?" covers a value
// outside the four listed.
const char* KindName(LinkFileKind kind) {
    switch (kind) {
        case LinkFileKind::Missing:
            return "Missing";
        case LinkFileKind::LinkFile:
            return "LinkFile";
        case LinkFileKind::NotLinkFile:
            return "NotLinkFile";
        case LinkFileKind::Unreadable:
            return "Unreadable";
    }
    return "?";
}

// The contents one line per item, so that a difference shows where it is.
std::vector<std::string> Flat(const LinkFileContents& c) {
    // Brackets around every field make empty and blank texts visible, for example "S [  ] [blank]
    // [-5]".
    std::vector<std::string> lines = {KindName(c.kind), "name [" + c.tradeName + "]",
                                      "year [" + c.yearFrom + "-" + c.yearTo + "]"};
    for (const LinkFileAccount& a : c.accounts) {
        lines.push_back("A [" + a.code + "] [" + a.name + "] [" + a.zandaka + "]");
        for (const LinkFileSubAccount& s : a.subs)
            lines.push_back("S [" + s.code + "] [" + s.name + "] [" + s.zandaka + "]");
    }
    return lines;
}

// An empty inner text becomes a self-closing tag, which is how the empty amount and the empty sub
// code appear in kData.
std::string El(const std::string& name, const std::string& inner) {
    return inner.empty() ? "<" + name + "/>" : "<" + name + ">" + inner + "</" + name + ">";
}

// Count numbers the siblings from 1, as the writer does.
std::string Counted(const std::string& name, int count, const std::string& inner) {
    return "<" + name + " Count=\"" + std::to_string(count) + "\">" + inner + "</" + name + ">";
}

// The declaration ends in CRLF and names Shift_JIS; Indented strips exactly these bytes.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";

// The reader recognises the file by GYOUMUPREFIX "UG13" inside SYSTEM under a REPORT root. The
// AnythingElseIsNoLinkFile cases show that a different or lower-case prefix, a missing SYSTEM or a
// prefix elsewhere all fail.
std::string System(const std::string& prefix) {
    return El("SYSTEM", El("GYOUMUPREFIX", prefix) + El("VERSION", "1") + El("FUNCTIONID", "1") +
                            El("CONNECTEDPROGRAMVER", "8.0.0") +
                            El("PROGRAMNAME", Utf8ToSjis("Calvex財務")) +
                            El("PROGRAMVER", "8.0.0"));
}

// The "&amp;" must come back from the reader as a single "&", as kFileContents expects.
const std::string kBasic =
    El("BASIC", El("KOMONSAKINAME", Utf8ToSjis("株式会社オルヴァン&amp;商事")) +
                    El("JIGYOUNENDOFROM", "20240401") + El("JIGYOUNENDOTO", "20250331"));

// The accounts as the writer writes them: an empty amount, an empty sub
// code, escapes, a trail byte 0x5C (ソ), a CR inside a name and a code of
// blanks alone.
const std::string kData = El(
    "DATA",
    Counted("KANJYOKAMOKU", 1,
            El("KANJYOKAMOKU_CODE", "101") + El("KANJYOKAMOKU_NAME", Utf8ToSjis("現金")) +
                El("KANJYOKAMOKU_ZANDAKA", "1102610")) +
        Counted("KANJYOKAMOKU", 2,
                El("KANJYOKAMOKU_CODE", "114") + El("KANJYOKAMOKU_NAME", Utf8ToSjis("定期積金")) +
                    El("KANJYOKAMOKU_ZANDAKA", "")) +
        Counted("KANJYOKAMOKU", 3,
                El("KANJYOKAMOKU_CODE", "122") +
                    El("KANJYOKAMOKU_NAME", Utf8ToSjis("売掛金&amp;ソフト&lt;1&gt;")) +
                    El("KANJYOKAMOKU_ZANDAKA", "293622070") +
                    Counted("HOJYOKAMOKU", 1,
                            El("HOJYOKAMOKU_CODE", "") +
                                El("HOJYOKAMOKU_NAME", Utf8ToSjis("補助科目なし")) +
                                El("HOJYOKAMOKU_ZANDAKA", "1523976")) +
                    Counted("HOJYOKAMOKU", 2,
                            El("HOJYOKAMOKU_CODE", "001") + El("HOJYOKAMOKU_NAME", "A\"B'\rC") +
                                El("HOJYOKAMOKU_ZANDAKA", "16776541")) +
                    Counted("HOJYOKAMOKU", 3,
                            El("HOJYOKAMOKU_CODE", "  ") + El("HOJYOKAMOKU_NAME", "blank") +
                                El("HOJYOKAMOKU_ZANDAKA", "-5"))) +
        Counted("KANJYOKAMOKU", 4,
                El("KANJYOKAMOKU_CODE", "129") + El("KANJYOKAMOKU_NAME", Utf8ToSjis("貸倒引当金")) +
                    El("KANJYOKAMOKU_ZANDAKA", "-2936200")));

// Wraps the tree in a root element after the declaration and ends with CRLF.
std::string LinkFile(const std::string& root, const std::string& inner) {
    return kDeclaration + "<" + root + ">" + inner + "</" + root + ">\r\n";
}

// The one complete file the reader must accept.
const std::string kFile = LinkFile("REPORT", System("UG13") + kBasic + kData);

// Escapes are undone, an empty balance stays empty, the blank code "  " keeps both spaces, and the
// CR inside the name survives.
const std::vector<std::string> kFileContents = {
    "LinkFile",
    "name [" + Utf8ToSjis("株式会社オルヴァン&商事") + "]",
    "year [20240401-20250331]",
    "A [101] [" + Utf8ToSjis("現金") + "] [1102610]",
    "A [114] [" + Utf8ToSjis("定期積金") + "] []",
    "A [122] [" + Utf8ToSjis("売掛金&ソフト<1>") + "] [293622070]",
    "S [] [" + Utf8ToSjis("補助科目なし") + "] [1523976]",
    "S [001] [A\"B'\rC] [16776541]",
    "S [  ] [blank] [-5]",
    "A [129] [" + Utf8ToSjis("貸倒引当金") + "] [-2936200]",
};

// The same tree laid out by hand: line breaks and indents between the
// elements, a comment, no declaration.
std::string Indented(std::string bytes) {
    // Removing the declaration checks that the reader does not need one.
    bytes.erase(0, kDeclaration.size());
    std::string out = "<!-- by hand -->\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        // Inserts CRLF and two spaces wherever a '>' is directly followed by a '<', so whitespace
        // runs sit between elements but never inside a text such as a name. The reader must drop
        // them, since the expected contents are unchanged.
        if (bytes[i] == '>' && i + 1 < bytes.size() && bytes[i + 1] == '<') out += "\r\n  ";
    }
    return out;
}

TEST(LinkFileReadTest, ReadsTheTextsAsTheFileHoldsThem) {
    EXPECT_EQ(Flat(ParseLinkFile(kFile)), kFileContents);
    EXPECT_EQ(Flat(ParseLinkFile(Indented(kFile))), kFileContents);
}

// Every case, including a truncated kFile and bytes that are not XML, must give NotLinkFile with
// no trade name and no accounts. Nothing partly read may leak through.
TEST(LinkFileReadTest, AnythingElseIsNoLinkFile) {
    const std::string system = System("UG13");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other root", LinkFile("REPORTS", system + kBasic + kData)},
        {"root inside another", LinkFile("X", El("REPORT", system + kBasic + kData))},
        {"other prefix", LinkFile("REPORT", System("UG14") + kBasic + kData)},
        {"prefix in lower case", LinkFile("REPORT", System("ug13") + kBasic + kData)},
        {"no SYSTEM", LinkFile("REPORT", kBasic + kData)},
        {"prefix outside SYSTEM", LinkFile("REPORT", El("BASIC", El("GYOUMUPREFIX", "UG13")))},
        {"cut short", kFile.substr(0, kFile.size() / 2)},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text", "UG13"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const LinkFileContents read = ParseLinkFile(c.bytes);
        EXPECT_EQ(read.kind, LinkFileKind::NotLinkFile) << c.what;
        EXPECT_EQ(read.tradeName, "") << c.what;
        EXPECT_TRUE(read.accounts.empty()) << c.what;
    }
}

// An empty file reads as NotLinkFile rather than Missing. A missing file and a missing folder both
// give Missing, and a path naming a directory gives Unreadable.
TEST(LinkFileReadTest, ReadsFromDisk) {
    const test::TempDir dir;
    test::WriteFileBytes(dir / "link.xml", kFile);
    test::WriteFileBytes(dir / "empty.xml", "");
    EXPECT_EQ(Flat(ReadLinkFile((dir / "link.xml").string())), kFileContents);
    EXPECT_EQ(ReadLinkFile((dir / "empty.xml").string()).kind, LinkFileKind::NotLinkFile);
    EXPECT_EQ(ReadLinkFile((dir / "none.xml").string()).kind, LinkFileKind::Missing);
    EXPECT_EQ(ReadLinkFile((dir / "no-folder" / "x.xml").string()).kind, LinkFileKind::Missing);
    EXPECT_EQ(ReadLinkFile(dir.str()).kind, LinkFileKind::Unreadable);
}

// A file made by the real writer: the header of the exporter and the DATA
// section, with what the writer changes on the way (trimmed names, control
// characters left out, escapes).
class LinkFileWrittenTest : public ::testing::Test {
protected:
    // Both environment variables point into the temp directory for the test's life. This works
    // because dir_ is declared before appData_ and registry_ and so is built first; path_ relies
    // on the same order. ProductInfo is reset before and after the test so that no state carries
    // between tests.
    LinkFileWrittenTest()
        : appData_("ORVANE_COMMON_APPDATA", dir_.str()),
          registry_("ORVANE_REGISTRY", (dir_ / "registry.ini").string()) {
        ProductInfo() = TAppInfoRec{};
    }
    ~LinkFileWrittenTest() override { ProductInfo() = TAppInfoRec{}; }

    // KCODE gets a "K" prefix so that it differs from USERCODE; the read-back file shows the bare
    // code, so USERCODE is what gets written. HOJCNT follows the number of subs passed in.
    static TBALANCE Account(const std::string& code, const std::string& name, std::int32_t taishaku,
                            Money closing, const std::vector<THOJOUTIWAKE>& subs = {}) {
        TBALANCE b;
        b.KCODE = "K" + code;
        b.USERCODE = code;
        b.KNAME = name;
        b.TAISHAKU = taishaku;
        b.closing = closing;
        b.hojo = subs;
        b.HOJCNT = static_cast<std::int32_t>(subs.size());
        return b;
    }

    static THOJOUTIWAKE Sub(const std::string& code, const std::string& name, Money closing) {
        THOJOUTIWAKE h;
        h.HCODE = code;
        h.HNAME = name;
        h.closing = closing;
        return h;
    }

    // Writes the file and returns the rows it was written from.
    std::vector<LinkRow> Write(TComDataExport& exp, const TUtiwakesyoDataMake& make) {
        TXmlSaveDoc doc;
        exp.WriteSystemHeader(doc);
        exp.WriteBasicSection(doc);
        make.WriteDataSection(doc);
        doc.SaveToFile(path_);
        return MakeLinkRows(make.balances, make.sorts);
    }

    test::TempDir dir_;
    test::ScopedEnv appData_;
    test::ScopedEnv registry_;
    const std::string path_ = (dir_ / "link.xml").string();
};

TEST_F(LinkFileWrittenTest, ReadsBackWhatTheWriterWrote) {
    // Bytes placed at both ends of account 122's name; the expected read-back name lacks them, so
    // the writer trims them away.
    const std::string wide = "\x81\x40";
    TComDataExport exp(0, path_);
    // The control byte \x01 is dropped and the trailing space is kept, as the expected name line
    // shows.
    exp.tradeName = "A&B\x01" + Utf8ToSjis("株式会社") + " ";
    exp.yearStart = 45383;  // 2024-04-01
    exp.yearEnd = 45747;    // 2025-03-31

    TUtiwakesyoDataMake make;
    // Closings are in units of kYen and rounded half away from zero, where 5000 is half a yen. So
    // 1102610 yen plus 5000 is written as 1102611, 15000 as 2, and 12345678 as 1235. The contra
    // account's closing is written negated. Account 122's zero closing comes back empty. Control
    // bytes vanish from names and codes, so "0\x02" "02" reads as "002".
    make.balances = {
        Account("", "total", kDebit, 5 * kYen),
        Account("101", Utf8ToSjis("現金"), kDebit, 1102610 * kYen + 5000),
        Account("122", wide + "A&B<C>\"D'" + wide, kDebit, 0,
                {Sub("", Utf8ToSjis("補助科目なし"), 15000), Sub("001", "ctl\x01\x1f", -7 * kYen),
                 Sub("0\x02"
                     "02",
                     Utf8ToSjis("ソフト"), 12345678)}),
        Account("129", Utf8ToSjis("貸倒引当金"), kCreditContra, 2936200 * kYen),
    };
    // With its KCODE cleared, the total row does not appear among the read accounts.
    make.balances[0].KCODE.clear();
    // The second member indexes balances, which puts 101 first in the file even though it sits at
    // index 1.
    make.sorts = {{"", 1}, {"", 0}, {"", 2}, {"", 3}};
    std::vector<LinkRow> rows = Write(exp, make);

    const LinkFileContents read = ReadLinkFile(path_);
    EXPECT_EQ(Flat(read), (std::vector<std::string>{
                              "LinkFile",
                              "name [A&B" + Utf8ToSjis("株式会社") + " ]",
                              "year [20240401-20250331]",
                              "A [101] [" + Utf8ToSjis("現金") + "] [1102611]",
                              "A [122] [A&B<C>\"D'] []",
                              "S [] [" + Utf8ToSjis("補助科目なし") + "] [2]",
                              "S [001] [ctl] [-7]",
                              "S [002] [" + Utf8ToSjis("ソフト") + "] [1235]",
                              "A [129] [" + Utf8ToSjis("貸倒引当金") + "] [-2936200]",
                          }));

    // Compared with the rows it was written from, nothing changes ...
    const LinkChanges same =
        CompareWithPrevious(read, rows, exp.tradeName, exp.yearStart, exp.yearEnd);
    EXPECT_EQ(same.previous, PreviousFile::SameBooks);
    EXPECT_EQ(same.Lines(), std::vector<std::string>{"前回の中間ファイルと同じ内容です。"});

    // ... and a later run sees its own change.
    make.balances[2].hojo[2].closing = 22345678;
    rows = MakeLinkRows(make.balances, make.sorts);
    EXPECT_EQ(CompareWithPrevious(read, rows, exp.tradeName, exp.yearStart, exp.yearEnd).Lines(),
              (std::vector<std::string>{
                  "前回の中間ファイルとの差異: 変更 1 件、追加 0 件、削除 0 件",
                  "変更 122-002 ソフト: 1,235 → 2,235 (差額 1,000)",
              }));
}

}  // namespace
}  // namespace rendo
