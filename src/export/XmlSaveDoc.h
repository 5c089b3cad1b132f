// The writer of the link file: a small DOM document to which the export adds
// a root and nested elements with text and at most one attribute each.
//
// Names, texts and attribute values are Shift_JIS bytes and enter the
// document unchanged; the serializer only escapes them. The saved file is the
// declaration, CR LF, the root without any whitespace between elements, and
// CR LF.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace rendo {

// A handle to an element of the document, valid while the document lives.
// A null handle (TXmlNode()) means "no parent".
using TXmlNode = pugi::xml_node;

class TXmlSaveDoc {
public:
    // standalone is left out of the declaration when empty.
    TXmlSaveDoc(std::string version = "1.0", std::string encoding = "Shift_JIS",
                std::string standalone = "");

    TXmlSaveDoc(const TXmlSaveDoc&) = delete;
    TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

    // Creates the document element. A non-empty namespace URI becomes its
    // xmlns attribute. Throws std::invalid_argument for a malformed name.
    TXmlNode CreateRoot(std::string_view name, std::string_view namespaceUri = {});
    // The document element (null before CreateRoot).
    TXmlNode Root() const;

    // Appends an element as the last child of parent, or of the root when
    // parent is null; sets the attribute when its name is not empty.
    TXmlNode AddElement(TXmlNode parent, std::string_view name, std::string_view attrName = {},
                        std::string_view attrValue = {});
    // The same with text content; an empty text leaves the element empty.
    void AddTextElement(TXmlNode parent, std::string_view name, std::string_view text,
                        std::string_view attrName = {}, std::string_view attrValue = {});

    // The whole file as bytes.
    std::string SaveToString() const;
    // Writes the file in one piece: a temporary file beside path is written
    // and then renamed over path, so a failed save leaves any existing file
    // as it was. Throws std::system_error on failure.
    void SaveToFile(const std::string& path) const;

private:
    std::string version_, encoding_, standalone_;
    pugi::xml_document doc_;
};

}  // namespace rendo
