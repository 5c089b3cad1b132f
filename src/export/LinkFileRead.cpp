#include "export/LinkFileRead.h"

#include <new>
#include <pugixml.hpp>

#include "export/XmlSaveDoc.h"
#include "platform/FileRead.h"

namespace rendo {

namespace {

// The bytes go through as they are: the declaration says Shift_JIS, but
// converting would change the texts the comparison takes as the books'
// bytes. No line-end normalising either, since the writer keeps CR in a
// text; a text of blanks alone is a text too.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;

bool Parse(pugi::xml_document& doc, std::string_view bytes) {
    return doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
}

// A file read whole is parsed where it lies: it is a megabyte or more on
// large books, and a copy for the parser is as much again.
bool ParseInPlace(pugi::xml_document& doc, std::string& bytes) {
    return doc.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
}

std::string Text(const pugi::xml_node& parent, const char* name) {
    return parent.child(name).child_value();
}

// What a parsed document holds; the document's own buffer must live as long.
template <class Load>
LinkFileContents Contents(Load load) {
    LinkFileContents contents;
    contents.kind = LinkFileKind::NotLinkFile;
    try {
        pugi::xml_document doc;
        if (!load(doc)) return contents;
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "REPORT" ||
            Text(root.child("SYSTEM"), "GYOUMUPREFIX") != "UG13")
            return contents;
        contents.kind = LinkFileKind::LinkFile;
        const pugi::xml_node basic = root.child("BASIC");
        contents.tradeName = Text(basic, "KOMONSAKINAME");
        contents.yearFrom = Text(basic, "JIGYOUNENDOFROM");
        contents.yearTo = Text(basic, "JIGYOUNENDOTO");
        for (const pugi::xml_node account : root.child("DATA").children("KANJYOKAMOKU")) {
            LinkFileAccount& a = contents.accounts.emplace_back();
            a.code = Text(account, "KANJYOKAMOKU_CODE");
            a.name = Text(account, "KANJYOKAMOKU_NAME");
            a.zandaka = Text(account, "KANJYOKAMOKU_ZANDAKA");
            for (const pugi::xml_node sub : account.children("HOJYOKAMOKU")) {
                a.subs.push_back({Text(sub, "HOJYOKAMOKU_CODE"), Text(sub, "HOJYOKAMOKU_NAME"),
                                  Text(sub, "HOJYOKAMOKU_ZANDAKA")});
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory on a huge file: not something to compare with.
        contents = LinkFileContents{};
        contents.kind = LinkFileKind::Unreadable;
    }
    return contents;
}

}  // namespace

LinkFileContents ParseLinkFile(std::string_view bytes) {
    return Contents([&](pugi::xml_document& doc) { return Parse(doc, bytes); });
}

LinkFileContents ReadLinkFile(const std::string& path) {
    std::string bytes;
    switch (platform::ReadWholeFile(path, bytes)) {
        case platform::FileRead::Read:
            return Contents([&](pugi::xml_document& doc) { return ParseInPlace(doc, bytes); });
        case platform::FileRead::Missing:
            return LinkFileContents{};
        case platform::FileRead::Unreadable:
            break;
    }
    LinkFileContents contents;
    contents.kind = LinkFileKind::Unreadable;
    return contents;
}

std::string LinkFileText(std::string_view text) {
    // Escaped and read back, a text without control bytes is itself: the
    // usual name or code needs no document of its own.
    bool plain = true;
    for (const char c : text) plain = plain && static_cast<unsigned char>(c) >= 0x20;
    if (plain) return std::string(text);
    std::string xml = "<T>";
    AppendXmlText(xml, text);
    xml += "</T>";
    pugi::xml_document doc;
    if (!Parse(doc, xml)) return {};
    return doc.document_element().child_value();
}

}  // namespace rendo
