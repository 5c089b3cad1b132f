// The link-file writer with arbitrary names, texts and attribute values, built
// node by node and through raw sections. Whatever it accepts must come out as
// well-formed XML 1.0 that reads back to the same tree, and a raw section must
// give the same bytes as the same elements built as nodes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "export/XmlSaveDoc.h"
#include "text/Sjis.h"

namespace {

using namespace rendo;

// A child slot in document order: when raw is false, index picks one element in Model::items; when
// true, it picks a whole raw section in Model::raws, whose elements stand in this slot in the
// order they were written.
struct Child {
    bool raw;
    std::size_t index;  // into Model::items, or Model::raws when raw
};

// An empty attrName means the element has no attribute, and an empty text means no text node is
// expected.
struct Item {
    std::string name, attrName, attrValue, text;
    std::vector<Child> children;
};

// The buffer is the one AddRawElement returned by reference. items and ends run in parallel, so
// ends[k-1] is the size to cut back to when only the first k items are kept.
struct RawSection {
    TXmlRawBuffer* buffer;
    std::vector<std::size_t> items;
    std::vector<std::size_t> ends;  // the buffer's size after each item
};

// Raw sections write names without any check, so they only draw from names, which holds just the
// names the document accepted.
struct Model {
    std::vector<Item> items;  // items[0] is the root
    std::vector<RawSection> raws;
    std::vector<std::string> names;  // the names the document took
};

// An XML name of ASCII letters, digits and "_:.-": always taken.
bool AsciiName(std::string_view n) {
    // Bytes allowed to start a name; later bytes may also be digits, '-' or '.'. "_x-1.2" and
    // "a:b" pass, "1a" fails on its first byte and "a b" on the space.
    auto start = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    };
    if (n.empty() || !start(n[0])) return false;
    for (char c : n)
        if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

// What a value becomes in the document: it ends at a NUL byte, and control
// characters other than tab, LF and CR cannot be written in XML 1.0.
std::string Written(std::string_view v) {
    std::string out;
    // With no NUL, find gives npos and the whole value is kept. Example: "a\x01b\0c" keeps "a",
    // drops the 0x01 byte, keeps "b" and stops at the NUL, giving "ab".
    for (char c : v.substr(0, v.find('\0'))) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
    return out;
}

std::string Decoded(std::string_view v) {
    // The document is saved as Shift_JIS but handed to pugixml as UTF-8, so every expected name
    // and value goes through this same conversion before comparing.
    return SjisToUtf8(v);
}

// XML 1.0 characters only: no control character but tab, LF and CR.
bool LegalChars(std::string_view s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

std::string Name(FuzzedDataProvider& in, const Model& m) {
    static const char* const kNames[] = {
        "R", "DATA", "K", "a:b", "_x-1.2", "\x89\xc8\x96\xda", "\x95\x5c", "\x83\x5c\x83\x7c"};
    // Values 2 and 3 both fall to default, so a random string of up to 12 bytes comes about half
    // the time. Case 1 reuses an accepted name, or gives "R" for the root, when names is still
    // empty.
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
        case 1:
            if (!m.names.empty())
                return m.names[in.ConsumeIntegralInRange<std::size_t>(0, m.names.size() - 1)];
            return "R";
        default:
            return in.ConsumeRandomLengthString(12);
    }
}

// One element of a raw section, written as the document writes it.
void WriteRaw(FuzzedDataProvider& in, TXmlRawBuffer& out, const Item& e) {
    // Gives "<n a="v">text</n>", or "<n a="v"/>" when text is empty, with the attribute left out
    // when attrName is empty.
    std::string open = "<" + e.name;
    if (!e.attrName.empty()) {
        open += " " + e.attrName + "=\"";
        AppendXmlAttribute(open, e.attrValue);
        open += "\"";
    }
    if (e.text.empty()) {
        out.Append(open + "/>");
        return;
    }
    open += ">";
    const std::string close = "</" + e.name + ">";
    // Either write path may run; both must produce the same bytes, since the twin comparison after
    // the loop covers whichever ran.
    if (in.ConsumeBool()) {
        std::string all = open;
        AppendXmlText(all, e.text);
        out.Append(all + close);
        return;
    }
    // Room is asked for the worst case, every text byte grown by kXmlEscapeGrowth; Commit is then
    // handed the end actually reached.
    char* p = out.Room(open.size() + e.text.size() * kXmlEscapeGrowth + close.size());
    p = std::copy(open.begin(), open.end(), p);
    p = WriteXmlText(p, e.text);
    p = std::copy(close.begin(), close.end(), p);
    out.Commit(p);
}

// The same document with every element built as a node (an empty raw section
// stays one).
void BuildNodes(TXmlSaveDoc& doc, TXmlNode parent, const Model& m, const Item& item) {
    // Each element's own children are built under parent.last_child(), the node just appended, so
    // the twin's tree follows the model in order.
    auto add = [&](const Item& e) {
        doc.AddTextElement(parent, e.name, e.text, e.attrName, e.attrValue);
        BuildNodes(doc, parent.last_child(), m, e);
    };
    // Elements written into a raw section become ordinary children of the section's parent.
    for (const Child& c : item.children) {
        if (!c.raw)
            add(m.items[c.index]);
        else if (m.raws[c.index].items.empty())
            doc.AddRawElement(parent);  // its parent is written <P></P>, not <P/>
        else
            for (std::size_t i : m.raws[c.index].items) add(m.items[i]);
    }
}

void CheckAttribute(pugi::xml_attribute a, std::string_view name, std::string_view value) {
    FUZZ_CHECK(a);
    FUZZ_CHECK(a.name() == Decoded(name));
    FUZZ_CHECK(LegalChars(a.value()));
    // The value is expected as written, so "x\0y" must read back as "x".
    FUZZ_CHECK(a.value() == Decoded(Written(value)));
}

// The parsed element against the model, children in order.
void CheckElement(pugi::xml_node e, const Model& m, const Item& item, std::string_view ns) {
    FUZZ_CHECK(e.type() == pugi::node_element);
    FUZZ_CHECK(e.name() == Decoded(item.name));
    // Attributes come in a fixed order: xmlns first when ns is given (only the root passes one),
    // then the element's single attribute, then nothing.
    pugi::xml_attribute a = e.first_attribute();
    if (!ns.empty()) {
        CheckAttribute(a, "xmlns", ns);
        a = a.next_attribute();
    }
    if (!item.attrName.empty()) {
        CheckAttribute(a, item.attrName, item.attrValue);
        a = a.next_attribute();
    }
    FUZZ_CHECK(!a);

    pugi::xml_node child = e.first_child();
    // Texts are compared after Written: a text of only a 0x01 byte leaves no text node, while " "
    // still gives one because the parse keeps whitespace text.
    const std::string text = Written(item.text);
    if (!text.empty()) {
        FUZZ_CHECK(child.type() == pugi::node_pcdata);
        FUZZ_CHECK(LegalChars(child.value()));
        FUZZ_CHECK(child.value() == Decoded(text));
        child = child.next_sibling();
    }
    auto next = [&](const Item& c) {
        FUZZ_CHECK(child);
        CheckElement(child, m, c, {});
        child = child.next_sibling();
    };
    // Raw sections are flattened into the child list; an empty one adds nothing, and any node left
    // over fails the final check.
    for (const Child& c : item.children) {
        if (!c.raw)
            next(m.items[c.index]);
        else
            for (std::size_t i : m.raws[c.index].items) next(m.items[i]);
    }
    FUZZ_CHECK(!child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TempFile file("link.xml");
    FuzzedDataProvider in(data, size);
    // An empty standalone means the declaration carries no standalone attribute, as the
    // declaration check after the loop expects.
    const std::string standalone = in.ConsumeBool() ? "yes" : "";
    const bool toFile = in.ConsumeIntegralInRange(0, 15) == 0;
    Model m;
    TXmlSaveDoc doc("1.0", "Shift_JIS", standalone);

    Item root;
    root.name = Name(in, m);
    // The namespace may be any bytes, up to 16; empty means no xmlns attribute.
    const std::string ns = in.ConsumeBool() ? in.ConsumeRandomLengthString(16) : std::string();
    try {
        doc.CreateRoot(root.name, ns);
    } catch (const std::invalid_argument&) {
        // ASCII names are always taken, so a rejection with such a root name fails the check: the
        // namespace is never an accepted reason.
        FUZZ_CHECK(!AsciiName(root.name));
        return 0;
    }
    m.items.push_back(root);
    m.names.push_back(root.name);
    // Handles of the node-built elements, with their items.
    std::vector<std::pair<TXmlNode, std::size_t>> nodes{{doc.Root(), 0}};

    for (int op = 0; op < 200 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: {
                // pick may equal nodes.size(), which gives a null parent that the document places
                // under the root; the model then credits item 0. Elements inside raw sections
                // never enter nodes, so they are never picked as parents.
                const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, nodes.size());
                TXmlNode parent = pick < nodes.size() ? nodes[pick].first : TXmlNode();
                Item e;
                e.name = Name(in, m);
                if (in.ConsumeBool()) {
                    e.attrName = Name(in, m);
                    e.attrValue = in.ConsumeRandomLengthString(24);
                }
                const bool withText = in.ConsumeBool();
                if (withText) e.text = in.ConsumeRandomLengthString(24);
                TXmlNode added;
                try {
                    if (withText) {
                        doc.AddTextElement(parent, e.name, e.text, e.attrName, e.attrValue);
                        // AddTextElement returns no handle, so the new node is taken as the last
                        // child of its parent.
                        added = (parent ? parent : doc.Root()).last_child();
                    } else {
                        added = doc.AddElement(parent, e.name, e.attrName, e.attrValue);
                        FUZZ_CHECK(added == (parent ? parent : doc.Root()).last_child());
                    }
                } catch (const std::invalid_argument&) {
                    // Only a bad element name or a bad non-empty attribute name may explain a
                    // rejection; values and texts never do.
                    FUZZ_CHECK(!AsciiName(e.name) ||
                               !(e.attrName.empty() || AsciiName(e.attrName)));
                    break;
                }
                // The model changes only after the document accepted the element, so rejected
                // names never reach names.
                const std::size_t parentItem = pick < nodes.size() ? nodes[pick].second : 0;
                m.items.push_back(e);
                m.items[parentItem].children.push_back({false, m.items.size() - 1});
                m.names.push_back(e.name);
                if (!e.attrName.empty()) m.names.push_back(e.attrName);
                nodes.emplace_back(added, m.items.size() - 1);
                break;
            }
            case 1: {
                const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, nodes.size());
                TXmlNode parent = pick < nodes.size() ? nodes[pick].first : TXmlNode();
                // The model keeps the buffer's address to write into later, and the section takes
                // its place among the parent's children in call order.
                TXmlRawBuffer& buffer = doc.AddRawElement(parent);
                m.raws.push_back({&buffer, {}, {}});
                m.items[pick < nodes.size() ? nodes[pick].second : 0].children.push_back(
                    {true, m.raws.size() - 1});
                break;
            }
            case 2: {
                if (m.raws.empty()) break;
                RawSection& raw =
                    m.raws[in.ConsumeIntegralInRange<std::size_t>(0, m.raws.size() - 1)];
                Item e;
                // names is never empty here, since the root's name was pushed first.
                e.name = m.names[in.ConsumeIntegralInRange<std::size_t>(0, m.names.size() - 1)];
                if (in.ConsumeBool()) {
                    e.attrName =
                        m.names[in.ConsumeIntegralInRange<std::size_t>(0, m.names.size() - 1)];
                    e.attrValue = in.ConsumeRandomLengthString(24);
                }
                e.text = in.ConsumeRandomLengthString(24);
                WriteRaw(in, *raw.buffer, e);
                m.items.push_back(e);
                raw.items.push_back(m.items.size() - 1);
                // Items of 10 and 15 bytes give ends {10, 25}.
                raw.ends.push_back(raw.buffer->View().size());
                break;
            }
            case 3: {
                if (m.raws.empty()) break;
                RawSection& raw =
                    m.raws[in.ConsumeIntegralInRange<std::size_t>(0, m.raws.size() - 1)];
                const std::size_t keep =
                    in.ConsumeIntegralInRange<std::size_t>(0, raw.items.size());
                // With ends {10, 25, 40}, keep 2 cuts the buffer to 25 and keep 0 empties it;
                // items and ends shrink together.
                raw.buffer->Truncate(keep == 0 ? 0 : raw.ends[keep - 1]);
                raw.items.resize(keep);
                raw.ends.resize(keep);
                break;
            }
            case 4: {
                if (m.raws.empty()) break;
                RawSection& raw =
                    m.raws[in.ConsumeIntegralInRange<std::size_t>(0, m.raws.size() - 1)];
                const std::string before(raw.buffer->View());
                raw.buffer->Reserve(in.ConsumeIntegralInRange<std::size_t>(0, 1 << 14));
                FUZZ_CHECK(raw.buffer->View() == before);
                break;
            }
            default:
                // Saving must not change the document.
                FUZZ_CHECK(doc.SaveToString() == doc.SaveToString());
                break;
        }
    }

    const std::string out = doc.SaveToString();
    const std::string declaration = std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"") +
                                    (standalone.empty() ? "" : " standalone=\"yes\"") + "?>\r\n";
    FUZZ_CHECK(out.starts_with(declaration));
    FUZZ_CHECK(out.ends_with(">\r\n"));

    // Raw sections hold exactly what the nodes would have written.
    TXmlSaveDoc twin("1.0", "Shift_JIS", standalone);
    // The twin rebuilds the whole model as nodes, with the root name and namespace already
    // accepted once; its output must equal the raw-built one byte for byte.
    BuildNodes(twin, twin.CreateRoot(root.name, ns), m, m.items[0]);
    FUZZ_CHECK(twin.SaveToString() == out);

    if (toFile) {
        doc.SaveToFile(file.path());
        FUZZ_CHECK(file.Read() == out);
    }

    // Read back as the Unicode text it stands for.
    const std::string utf8 = Decoded(out);
    pugi::xml_document parsed;
    // parse_ws_pcdata keeps whitespace-only text, which CheckElement expects whenever the written
    // text is not empty; parse_escapes turns entities back into characters.
    const pugi::xml_parse_result r = parsed.load_buffer(
        utf8.data(), utf8.size(),
        pugi::parse_escapes | pugi::parse_declaration | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!r) std::fprintf(stderr, "parse: %s at %td\n", r.description(), r.offset);
    FUZZ_CHECK(r);
    // The declaration must come first, still naming Shift_JIS, followed directly by the root
    // element with no sibling after it.
    const pugi::xml_node decl = parsed.first_child();
    FUZZ_CHECK(decl.type() == pugi::node_declaration);
    FUZZ_CHECK(std::strcmp(decl.attribute("encoding").value(), "Shift_JIS") == 0);
    FUZZ_CHECK(decl.next_sibling() == parsed.document_element());
    FUZZ_CHECK(!parsed.document_element().next_sibling());
    CheckElement(parsed.document_element(), m, m.items[0], ns);
    return 0;
}
