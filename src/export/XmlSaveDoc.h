// The writer of the link file: a small DOM document to which the export adds
// a root and nested elements with text and at most one attribute each.
//
// Names, texts and attribute values are Shift_JIS bytes and enter the
// document unchanged; the serializer only escapes them (and leaves out the
// control characters XML 1.0 cannot hold, see AppendXmlText). The saved file is the
// declaration, CR LF, the root without any whitespace between elements, and
// CR LF.
#pragma once

#include <deque>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileTarget.h"

namespace rendo {

// The bytes of a section written without nodes. Growing it never fills the
// new room first, since the writer overwrites it anyway.
class TXmlRawBuffer {
public:
    // Room for n more bytes at the end; Commit(end) keeps what was written
    // up to end.
    char* Room(std::size_t n);
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void Append(std::string_view bytes);
    void Reserve(std::size_t n);
    // Back to the first n bytes (n at most the size).
    void Truncate(std::size_t n) { size_ = n < size_ ? n : size_; }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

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

    // Appends a place for markup that the caller writes itself, as the last
    // child of parent (or of the root when parent is null), and returns its
    // buffer, which stays valid until CreateRoot or the document's end. The
    // buffer must end up holding complete elements written as this document
    // writes them (no whitespace between elements, texts through
    // WriteXmlText); its bytes go into the file unchanged. Large sections are
    // written this way without a node for every element.
    TXmlRawBuffer& AddRawElement(TXmlNode parent);

    // The whole file as bytes.
    std::string SaveToString() const;
    // Writes the file in one piece (platform::ReplaceFile): a failed save
    // leaves any existing file as it was, a link is followed to its target,
    // and a special file is refused. Throws std::system_error on failure.
    void SaveToFile(const std::string& path) const;
    // The same into a target opened (and checked) before.
    void SaveToFile(const platform::TOpenedTarget& target) const;

private:
    // The declaration and the DOM, raw sections still as stand-ins;
    // elementsAt is where the declaration ends.
    std::string SerializeDom(std::size_t& elementsAt) const;
    // The serialized document with the raw sections spliced in, as pieces.
    std::vector<std::string_view> Pieces(const std::string& dom, std::size_t elementsAt) const;

    std::string version_, encoding_, standalone_;
    pugi::xml_document doc_;
    std::deque<TXmlRawBuffer> raw_;  // deque: the buffers handed out do not move
};

// Text and attribute values as the document escapes them: "&" and "<"
// always, ">" in text, the double quote in attributes, and tab, CR and LF as
// "&#NN;" in attributes (they stay as they are in text). Other control
// characters are left out: XML 1.0 cannot hold them. Other bytes, Shift_JIS
// trail bytes among them, pass unchanged; a NUL byte ends the value.
void AppendXmlText(std::string& out, std::string_view text);
void AppendXmlAttribute(std::string& out, std::string_view value);

// The most bytes one byte of a value can become ("&quot;").
inline constexpr std::size_t kXmlEscapeGrowth = 6;
// AppendXmlText into a buffer with room for kXmlEscapeGrowth bytes per byte
// of text; returns the end of what was written.
char* WriteXmlText(char* p, std::string_view text);

}  // namespace rendo
