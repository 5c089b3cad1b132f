// The DATA section is written as bytes; it must match, byte for byte, the
// same section built node by node, also where a name stops it half-way.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "export/DataExportError.h"
#include "export/UtiwakesyoDataMake.h"
#include "export/XmlSaveDoc.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// The section node by node through the document's own elements.
void WriteWithNodes(const TUtiwakesyoDataMake& make, TXmlSaveDoc& doc) {
    // Added under a default TXmlNode, the same parent WriteDoc gives its AFTER element.
    const TXmlNode data = doc.AddElement(TXmlNode(), "DATA");
    int accounts = 0;
    // Entries pointing outside balances and records that are not accounts are skipped, so Count
    // runs 1, 2, … over written accounts only.
    for (const TQSORT& entry : make.sorts) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= make.balances.size())
            continue;
        const TBALANCE& account = make.balances[entry.index];
        if (!account.IsAccount()) continue;
        const std::string name = TrimWide(account.KNAME);
        // The throw leaves the elements added so far in the document, and WriteDoc still saves
        // them.
        if (name.empty()) throw EDataExportError("account", account.USERCODE, 2);
        const TXmlNode node =
            doc.AddElement(data, "KANJYOKAMOKU", "Count", std::to_string(++accounts));
        doc.AddTextElement(node, "KANJYOKAMOKU_CODE", account.USERCODE);
        doc.AddTextElement(node, "KANJYOKAMOKU_NAME", name);
        doc.AddTextElement(node, "KANJYOKAMOKU_ZANDAKA",
                           ZandakaText(account.closing, account.TAISHAKU));
        int subs = 0;
        // Both HOJCNT and hojo's size bound this loop: HOJCNT 5 with two subs writes two, and
        // HOJCNT 1 writes one.
        for (std::int32_t j = 0;
             j < account.HOJCNT && j < static_cast<std::int32_t>(account.hojo.size()); ++j) {
            const THOJOUTIWAKE& sub = account.hojo[j];
            const std::string subName = TrimWide(sub.HNAME);
            if (subName.empty()) throw EDataExportError("sub-account", sub.HCODE, 3);
            const TXmlNode subNode =
                doc.AddElement(node, "HOJYOKAMOKU", "Count", std::to_string(++subs));
            doc.AddTextElement(subNode, "HOJYOKAMOKU_CODE", sub.HCODE);
            doc.AddTextElement(subNode, "HOJYOKAMOKU_NAME", subName);
            doc.AddTextElement(subNode, "HOJYOKAMOKU_ZANDAKA",
                               ZandakaText(sub.closing, account.TAISHAKU));
        }
    }
}

struct Sub {
    std::string code, name;
    Money closing = 0;
};

struct Account {
    std::string code, name;
    std::int32_t kind = kDebit;
    Money closing = 0;
    std::vector<Sub> subs;
    std::int32_t hojcnt = -1;  // -1: as many as subs
};

// Record 0 is a total line; the order runs backwards over the accounts and
// holds entries that point nowhere.
TUtiwakesyoDataMake Make(const std::vector<Account>& accounts) {
    TUtiwakesyoDataMake make;
    // One record more than there are accounts, for the total line in record 0.
    make.balances.resize(accounts.size() + 1);
    make.balances[0].KNAME = "total";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts[i];
        TBALANCE& b = make.balances[i + 1];
        b.KCODE = "K" + std::to_string(i);
        b.USERCODE = a.code;
        b.KNAME = a.name;
        b.TAISHAKU = a.kind;
        b.closing = a.closing;
        b.HOJCNT = a.hojcnt < 0 ? static_cast<std::int32_t>(a.subs.size()) : a.hojcnt;
        for (const Sub& s : a.subs) {
            THOJOUTIWAKE h;
            h.HCODE = s.code;
            h.HNAME = s.name;
            h.closing = s.closing;
            b.hojo.push_back(h);
        }
    }
    // With two accounts the indices run -1, 2, 1, 0, 3: one entry before and one past the records
    // around the backward run.
    make.sorts.push_back({"", -1});
    for (std::size_t i = make.balances.size(); i-- > 0;)
        make.sorts.push_back({"", static_cast<std::int32_t>(i)});
    make.sorts.push_back({"", static_cast<std::int32_t>(make.balances.size())});
    return make;
}

struct Written {
    std::string bytes;
    std::optional<int> code;
    std::string detail;
};

// The document around the section, so that its place is checked too.
template <class Write>
Written WriteDoc(Write write) {
    // BASIC comes before the section and AFTER after it, also when the writer throws, so bytes
    // after a stop are compared too.
    Written w;
    TXmlSaveDoc doc;
    doc.AddTextElement(doc.CreateRoot("REPORT"), "BASIC", "b");
    try {
        write(doc);
    } catch (const EDataExportError& e) {
        // code stays empty when nothing is thrown, so one writer throwing where the other does not
        // shows up as a mismatch.
        w.code = e.Code();
        w.detail = e.Detail();
    }
    doc.AddTextElement(TXmlNode(), "AFTER", "a");
    w.bytes = doc.SaveToString();
    return w;
}

void ExpectSameAsNodes(const TUtiwakesyoDataMake& make, const std::string& what) {
    const Written nodes = WriteDoc([&](TXmlSaveDoc& doc) { WriteWithNodes(make, doc); });
    const Written bytes = WriteDoc([&](TXmlSaveDoc& doc) { make.WriteDataSection(doc); });
    EXPECT_EQ(bytes.bytes, nodes.bytes) << what;
    EXPECT_EQ(bytes.code, nodes.code) << what;
}

const std::string kGenkin = "\x8c\xbb\x8b\xe0";  // 現金
const std::string kSoPo = "\x83\x5c\x83\x7c";    // trail bytes 0x5C and 0x7C
const std::string kWideSpace = "\x81\x40";       // 全角空白
const std::string kSmallA = "\x83\x40";          // ァ: ends in 0x40, no space
const std::string kEqualsAt = "\x81\x81\x40";    // ＝ and "@": ends in a wide space's bytes

TEST(DataSectionWriterTest, NamesCodesAndAmountsAsTheNodesWriteThem) {
    // Markup characters, trail bytes 0x5C and 0x7C, wide and ASCII spaces at either end, a
    // character ending in 0x40, control bytes, embedded NULs, and spaces mixed inside.
    const std::string names[] = {
        kGenkin,
        "A&B<C>\"D'",
        kSoPo + "\\|",
        kWideSpace + kGenkin + kWideSpace,
        kGenkin + kWideSpace,
        " \t" + kGenkin + " \r\n",
        kSmallA,
        kEqualsAt,
        "ctl\x01\x1f\x7f",
        std::string("cut\0off", 7),
        std::string("\0later", 6),
        kWideSpace + " " + kWideSpace + "x",
    };
    for (const std::string& name : names) {
        const Account plain{"101", name, kDebit, 1500 * kYen, {}};
        // The name is also used as an account code, as sub-account names and as one sub-account
        // code, next to an empty sub code and a negative amount.
        const Account withSubs{name,
                               kGenkin,
                               kCreditContra,
                               -2 * kYen,
                               {{"S1", name, 5000}, {"", name, 0}, {name, kSoPo, -123456789}}};
        ExpectSameAsNodes(Make({plain, withSubs}), "name [" + name + "]");
    }
}

TEST(DataSectionWriterTest, SectionShapesAsTheNodesWriteThem) {
    const Account cash{"100", kGenkin, kDebit, 15000, {}};
    const Account receivable{
        "120", "AR", kDebitContra, 7 * kYen, {{"C1", "one", kYen}, {"C2", "two", -4000}}};
    const Account counted{"130", "AP", kCredit, 0, {{"D1", "d", 1}, {"D2", "e", 2}}, 5};
    const Account capped{"140", "AQ", kCredit, 0, {{"E1", "e", 1}, {"E2", "f", 2}}, 1};
    // Only record 0 and the entries pointing nowhere remain, so DATA comes out empty.
    ExpectSameAsNodes(Make({}), "no accounts");
    ExpectSameAsNodes(Make({cash}), "one account");
    ExpectSameAsNodes(Make({cash, receivable, counted, capped}), "several");
}

TEST(DataSectionWriterTest, NameMissingStopsWhereTheNodesStop) {
    const Account cash{"100", kGenkin, kDebit, 15000, {}};
    const Account receivable{"120", "AR", kDebit, 0, {{"C1", "one", kYen}, {"C2", "two", 1}}};
    struct Case {
        const char* what;
        std::vector<Account> accounts;
        int code;
    };
    // Code 2 marks a missing account name, and 3 a missing sub-account name.
    const Case cases[] = {
        {"the only account", {{"1", "", kDebit, 0, {}}}, 2},
        // The order runs backwards: the last account is written first.
        {"after accounts", {{"1", kWideSpace + " ", kDebit, 0, {}}, cash, receivable}, 2},
        {"first sub-account", {cash, {"2", "B", kDebit, 0, {{"X", " ", 0}}}}, 3},
        {"later sub-account",
         {{"2", "B", kDebit, 0, {{"X", "x", 0}, {"Y", kWideSpace, 0}}}, receivable},
         3},
    };
    for (const Case& c : cases) {
        const TUtiwakesyoDataMake make = Make(c.accounts);
        const Written nodes = WriteDoc([&](TXmlSaveDoc& doc) { WriteWithNodes(make, doc); });
        const Written bytes = WriteDoc([&](TXmlSaveDoc& doc) { make.WriteDataSection(doc); });
        EXPECT_EQ(bytes.bytes, nodes.bytes) << c.what;
        // Matching bytes are not enough; both writers must also stop with the expected code.
        EXPECT_EQ(bytes.code, c.code) << c.what;
        EXPECT_EQ(nodes.code, c.code) << c.what;
    }
}

}  // namespace
}  // namespace rendo
