/*
 * Serializes a pugixml document as Shift_JIS XML and splices in sections written as raw bytes.
 * AddElement and AddTextElement check names and strip values with NodeValue before they enter the
 * DOM. AddRawElement instead appends a placeholder element named by the mark byte and the index of
 * its buffer in raw_. On save, SerializeDom writes the declaration and the unformatted DOM, and
 * Pieces cuts that text at each placeholder and puts the buffer's bytes in its place. SaveToString
 * joins the pieces, and SaveToFile writes them in order. CreateRoot clears the DOM and the
 * buffers, so it comes before any addition.
 */
#include "export/XmlSaveDoc.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/FileTarget.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Folds only A to Z, so "shift_jis" is accepted; bytes outside ASCII must match exactly.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Every byte from 0x80 up counts, so a Shift_JIS lead byte can start a name.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The DOM refuses what is not an XML name; pugixml would write it as it is.
void CheckName(std::string_view name) {
    bool ok = !name.empty() && IsNameStart(static_cast<unsigned char>(name[0]));
    for (std::size_t i = 0; ok && i < name.size();) {
        std::size_t len = SjisCharLen(name, i);
        // A two-byte Shift_JIS character passes whole, because its trail byte can lie in the ASCII
        // range (0x40, for one), where IsNameChar would refuse it.
        ok = len == 2 || IsNameChar(static_cast<unsigned char>(name[i]));
        i += len;
    }
    if (!ok) throw std::invalid_argument("invalid XML name: " + std::string(name));
}

// No checked name can start with this byte, and NodeValue and WriteEscaped drop it from values.
// "<" followed by it therefore appears only at placeholders.
constexpr const char* kRawMark = "\x01";

// What the serializer escapes: bit 1 in text, bit 2 in attribute values.
constexpr unsigned char kEscText = 1, kEscAttr = 2;
// Control bytes are flagged for both kinds. Tab, LF and CR are then reset to attributes only, so
// in text they pass unchanged.
constexpr std::array<unsigned char, 256> kEscapes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = kEscText | kEscAttr;
    for (unsigned char c : {'\t', '\n', '\r'}) t[c] = kEscAttr;
    t['&'] = t['<'] = kEscText | kEscAttr;
    t['>'] = kEscText;
    t['"'] = kEscAttr;
    return t;
}();

// The caller gives room for kXmlEscapeGrowth bytes per input byte. In text, "a<b" becomes
// "a&lt;b", six bytes from three.
char* WriteEscaped(char* p, std::string_view s, unsigned char kind) {
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(kEscapes[c] & kind)) {
            *p++ = ch;
            continue;
        }
        const char* ref = nullptr;
        switch (c) {
            case '\0':
                return p;  // the value ends here, as a C string would
            case '&':
                ref = "&amp;";
                break;
            case '<':
                ref = "&lt;";
                break;
            case '>':
                ref = "&gt;";
                break;
            case '"':
                ref = "&quot;";
                break;
            // Flagged control bytes other than tab, CR and LF are dropped here. Those three reach
            // this point only for attributes and become a two-digit decimal reference: CR (13)
            // gives "&#13;" and tab (9) gives "&#09;".
            default:
                // XML 1.0 cannot hold the other control characters, not even
                // as references: a reader would refuse the whole file.
                if (c != '\t' && c != '\n' && c != '\r') continue;
                *p++ = '&';
                *p++ = '#';
                *p++ = static_cast<char>('0' + c / 10);
                *p++ = static_cast<char>('0' + c % 10);
                *p++ = ';';
                continue;
        }
        while (*ref) *p++ = *ref++;
    }
    return p;
}

// A value as the nodes keep it: up to a NUL byte, without the control
// characters that WriteEscaped leaves out.
std::string NodeValue(std::string_view s) {
    // Drops the same bytes as WriteEscaped, so DOM values and raw sections lose the same
    // characters.
    std::string out;
    out.reserve(s.size());
    for (const char ch : s.substr(0, s.find('\0'))) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r') out += ch;
    }
    return out;
}

void AppendEscaped(std::string& out, std::string_view s, unsigned char kind) {
    const std::size_t at = out.size();
    // Grows by the worst case, then trims to what was written: 4 bytes add 24 bytes of room, and
    // "a&b" in text keeps 7.
    out.resize(at + kXmlEscapeGrowth * s.size());
    out.resize(static_cast<std::size_t>(WriteEscaped(out.data() + at, s, kind) - out.data()));
}

}  // namespace

TXmlSaveDoc::TXmlSaveDoc(std::string version, std::string encoding, std::string standalone)
    : version_(std::move(version)),
      encoding_(std::move(encoding)),
      standalone_(std::move(standalone)) {
    // Texts are kept as the program's Shift_JIS bytes and written unchanged,
    // so no other encoding can be declared truthfully.
    if (!SameAsciiNoCase(encoding_, "Shift_JIS"))
        throw std::invalid_argument("unsupported XML encoding: " + encoding_);
}

TXmlNode TXmlSaveDoc::CreateRoot(std::string_view name, std::string_view namespaceUri) {
    CheckName(name);
    // Dropping the DOM removes the old placeholders, so their buffers go too and section numbers
    // restart at 0.
    doc_.reset();
    raw_.clear();
    TXmlNode root = doc_.append_child(std::string(name).c_str());
    if (!namespaceUri.empty()) root.append_attribute("xmlns") = NodeValue(namespaceUri).c_str();
    return root;
}

TXmlNode TXmlSaveDoc::Root() const {
    return doc_.document_element();
}

TXmlNode TXmlSaveDoc::AddElement(TXmlNode parent, std::string_view name, std::string_view attrName,
                                 std::string_view attrValue) {
    CheckName(name);
    if (!attrName.empty()) CheckName(attrName);
    // A null parent means the root; before CreateRoot there is none and the call throws.
    if (!parent) parent = Root();
    if (!parent) throw std::logic_error("XML document has no root element");
    TXmlNode node = parent.append_child(std::string(name).c_str());
    if (!attrName.empty())
        node.append_attribute(std::string(attrName).c_str()) = NodeValue(attrValue).c_str();
    return node;
}

void TXmlSaveDoc::AddTextElement(TXmlNode parent, std::string_view name, std::string_view text,
                                 std::string_view attrName, std::string_view attrValue) {
    TXmlNode node = AddElement(parent, name, attrName, attrValue);
    if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(NodeValue(text).c_str());
}

char* TXmlRawBuffer::Room(std::size_t n) {
    // Grows to at least twice the capacity so that repeated appends copy rarely: with capacity
    // 100, size 90 and n 20, it reserves 200.
    if (capacity_ - size_ < n) Reserve(std::max(size_ + n, 2 * capacity_));
    return data_.get() + size_;
}

void TXmlRawBuffer::Append(std::string_view bytes) {
    char* p = Room(bytes.size());
    std::copy(bytes.begin(), bytes.end(), p);
    size_ += bytes.size();
}

void TXmlRawBuffer::Reserve(std::size_t n) {
    if (n <= capacity_) return;
    // Only size_ bytes are copied; the rest of the new block stays unfilled until Room hands it
    // out.
    std::unique_ptr<char[]> bigger(new char[n]);
    std::copy(data_.get(), data_.get() + size_, bigger.get());
    data_ = std::move(bigger);
    capacity_ = n;
}

TXmlRawBuffer& TXmlSaveDoc::AddRawElement(TXmlNode parent) {
    if (!parent) parent = Root();
    if (!parent) throw std::logic_error("XML document has no root element");
    // A stand-in element named by a control character and the section's
    // number: no checked name can begin with one and texts escape it, so its
    // tag is found again in the serialized document only where it stands.
    std::string name(kRawMark);
    // The number equals the new buffer's position in raw_ after emplace_back, so the third section
    // is named by the mark and "2".
    name += std::to_string(raw_.size());
    parent.append_child(name.c_str());
    return raw_.emplace_back();
}

std::vector<std::string_view> TXmlSaveDoc::Pieces(const std::string& dom,
                                                  std::size_t elementsAt) const {
    std::vector<std::string_view> pieces;
    const std::string_view all(dom);
    const std::string open = std::string("<") + kRawMark;
    std::size_t from = 0;
    // The search starts after the declaration, whose version and standalone values pass no filter.
    std::size_t at = raw_.empty() ? std::string_view::npos : all.find(open, elementsAt);
    while (at != std::string_view::npos) {
        const std::size_t digits = at + open.size();
        // A placeholder has no children or attributes, so it serializes as an empty-element tag;
        // its digits run up to "/>", and from moves past that.
        const std::size_t close = all.find("/>", digits);
        const std::size_t index = std::stoul(std::string(all.substr(digits, close - digits)));
        pieces.push_back(all.substr(from, at - from));
        // at() throws std::out_of_range for a number that names no buffer.
        pieces.push_back(raw_.at(index).View());
        from = close + 2;
        at = all.find(open, from);
    }
    // The text after the last placeholder, or all of it when there is none.
    pieces.push_back(all.substr(from));
    return pieces;
}

std::string TXmlSaveDoc::SaveToString() const {
    std::size_t elementsAt = 0;
    std::string out = SerializeDom(elementsAt);
    // Without raw sections the DOM text is already the whole file.
    if (raw_.empty()) return out;
    const std::vector<std::string_view> pieces = Pieces(out, elementsAt);
    // The sizes are summed first so that the joined string is allocated only once.
    std::size_t size = 0;
    for (std::string_view p : pieces) size += p.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view p : pieces) joined += p;
    return joined;
}

std::string TXmlSaveDoc::SerializeDom(std::size_t& elementsAt) const {
    std::string out = "<?xml version=\"" + version_ + "\" encoding=\"" + encoding_ + "\"";
    if (!standalone_.empty()) out += " standalone=\"" + standalone_ + "\"";
    out += "?>\r\n";
    elementsAt = out.size();
    // pugixml passes the bytes through untouched (its native form is char),
    // so the Shift_JIS texts come out as they went in.
    struct Writer : pugi::xml_writer {
        std::string* s;
        void write(const void* data, size_t size) override {
            s->append(static_cast<const char*>(data), size);
        }
    } writer;
    writer.s = &out;
    // The declaration is written by hand above, so it states the encoding the constructor checked;
    // format_raw puts no whitespace between elements.
    doc_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    out += "\r\n";
    return out;
}

void TXmlSaveDoc::SaveToFile(const std::string& path) const {
    SaveToFile(platform::OpenFileTarget(path));
}

void TXmlSaveDoc::SaveToFile(const platform::TOpenedTarget& target) const {
    std::size_t elementsAt = 0;
    const std::string dom = SerializeDom(elementsAt);
    const std::vector<std::string_view> pieces = Pieces(dom, elementsAt);
    // The pieces are views into dom, which stays alive until the write ends; a short fwrite makes
    // the callback return false.
    platform::ReplaceFile(target, [&](std::FILE* f) {
        for (std::string_view p : pieces)
            if (std::fwrite(p.data(), 1, p.size(), f) != p.size()) return false;
        return true;
    });
}

char* WriteXmlText(char* p, std::string_view text) {
    return WriteEscaped(p, text, kEscText);
}

void AppendXmlText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, kEscText);
}

// Attribute kind: tab, CR and LF become references and ">" stays as it is.
void AppendXmlAttribute(std::string& out, std::string_view value) {
    AppendEscaped(out, value, kEscAttr);
}

}  // namespace rendo
