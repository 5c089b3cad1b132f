// Sections written as bytes must come out exactly as the same elements built
// node by node would.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "export/XmlSaveDoc.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

// <name a="value">text</name> through the byte writers.
std::string RawElement(const std::string& text, const std::string& value) {
    // The attribute goes through AppendXmlAttribute and the body through AppendXmlText, the two
    // escapers the node writer is compared against; the tag and quotes themselves are written
    // literally.
    std::string out = "<T a=\"";
    AppendXmlAttribute(out, value);
    out += "\">";
    AppendXmlText(out, text);
    out += "</T>";
    return out;
}

// Walks all 256 byte values, NUL and the control bytes included, so any byte on which the byte
// writers and the node serializer disagree is reported with its number.
TEST(XmlRawElementTest, EscapesEveryByteAsTheNodesDo) {
    for (int c = 0; c < 256; ++c) {
        // The byte between others, and a Shift_JIS pair with it as trail byte.
        const std::string text =
            std::string("x") + static_cast<char>(c) + "y\x83" + static_cast<char>(c) + "z";
        // Both documents have root R and the same string as body and attribute; only the way T is
        // written differs, so the whole saved strings can be compared.
        TXmlSaveDoc nodes;
        nodes.AddTextElement(nodes.CreateRoot("R"), "T", text, "a", text);
        TXmlSaveDoc raw;
        raw.AddRawElement(raw.CreateRoot("R")).Append(RawElement(text, text));
        EXPECT_EQ(raw.SaveToString(), nodes.SaveToString()) << "byte " << c;
    }
}

// Compares the fixed-size writer with the growing one on entities, quotes, whitespace, control
// bytes, Shift_JIS pairs and a run of 40 quote marks.
TEST(XmlRawElementTest, WriteXmlTextMatchesAppendAtFullGrowth) {
    const std::string worst(40, '"');
    const std::string text = "a&b<c>d\"e'f\t\r\n\x01\x1f\x83\x5c\x83\x7c" + worst;
    std::string appended;
    AppendXmlText(appended, text);
    // The buffer is zero-filled and exactly text.size() * kXmlEscapeGrowth bytes long, the room
    // WriteXmlText is given for this input.
    std::string room(text.size() * kXmlEscapeGrowth, '\0');
    // WriteXmlText returns one past its last written byte, so [data, end) is its whole output.
    char* end = WriteXmlText(room.data(), text);
    EXPECT_EQ(std::string(room.data(), end), appended);
    // The first 21 bytes cover a through f: &, < and > become entities, while both quote marks
    // stay as they are in text.
    EXPECT_EQ(appended.substr(0, 21), "a&amp;b&lt;c&gt;d\"e'f");
}

// The raw sections stand in for B's children and for all of F; saving must put them between the
// node-built siblings in the order they were added, in the string and in the file alike.
TEST(XmlRawElementTest, SectionsStandWhereTheyWereAdded) {
    TXmlSaveDoc nodes;
    {
        TXmlNode root = nodes.CreateRoot("REPORT");
        nodes.AddTextElement(root, "A", "1");
        TXmlNode b = nodes.AddElement(root, "B");
        nodes.AddTextElement(b, "C", "x&y", "Count", "1");
        nodes.AddTextElement(b, "D", "");
        nodes.AddTextElement(root, "E", "2");
        TXmlNode f = nodes.AddElement(root, "F");
        nodes.AddTextElement(f, "G", "\x83\x5c");
    }
    TXmlSaveDoc raw;
    {
        TXmlNode root = raw.CreateRoot("REPORT");
        raw.AddTextElement(root, "A", "1");
        TXmlNode b = raw.AddElement(root, "B");
        // The section holds already escaped text and an empty element as <D/>, the form the node
        // writer gives an element with empty text.
        raw.AddRawElement(b).Append("<C Count=\"1\">x&amp;y</C><D/>");
        raw.AddTextElement(root, "E", "2");
        raw.AddRawElement(TXmlNode()).Append("<F><G>\x83\x5c</G></F>");  // null: under the root
    }
    const std::string expected = nodes.SaveToString();
    // The raw bytes must be saved as given, so the two documents print the same.
    EXPECT_EQ(raw.SaveToString(), expected);

    test::TempDir dir;
    const auto file = dir / "link.xml";
    // SaveToFile must write the very bytes that SaveToString returns.
    raw.SaveToFile(file.string());
    EXPECT_EQ(test::ReadFileBytes(file), expected);
}

// Fills one buffer with 5000 pieces, alternating Append with Room and Commit, so it must grow many
// times and keep every earlier byte in order.
TEST(XmlRawElementTest, BufferKeepsItsBytesAsItGrows) {
    TXmlSaveDoc doc;
    TXmlRawBuffer& buffer = doc.AddRawElement(doc.CreateRoot("R"));
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string piece = "<E>" + std::to_string(i) + "</E>";
        if (i % 2 == 0) {
            buffer.Append(piece);
        } else {
            // Room gives writable space for the piece; Commit takes the end returned by std::copy,
            // which marks how much of that space now counts.
            char* p = buffer.Room(piece.size());
            buffer.Commit(std::copy(piece.begin(), piece.end(), p));
        }
        expected += piece;
    }
    EXPECT_EQ(buffer.View(), expected);
    // Truncate(3) keeps only "<E>", so appending "0</E>" leaves a single element, and the save
    // shows only what remains.
    buffer.Truncate(3);
    buffer.Append("0</E>");
    EXPECT_EQ(doc.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
              "<R><E>0</E></R>\r\n");
}

// A raw section needs a root: before any root exists, a null parent throws std::logic_error.
// Creating root S drops the section added under R, and a null parent then means S.
TEST(XmlRawElementTest, NewRootDropsSectionsAndNoRootIsRefused) {
    TXmlSaveDoc doc;
    EXPECT_THROW(doc.AddRawElement(TXmlNode()), std::logic_error);
    doc.AddRawElement(doc.CreateRoot("R")).Append("<OLD/>");
    doc.CreateRoot("S");
    doc.AddRawElement(TXmlNode()).Append("<NEW/>");
    EXPECT_EQ(doc.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
              "<S><NEW/></S>\r\n");
}

}  // namespace
}  // namespace rendo
