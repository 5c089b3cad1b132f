#include "export/XmlSaveDoc.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include "text/Sjis.h"

namespace rendo {
namespace {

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
        ok = len == 2 || IsNameChar(static_cast<unsigned char>(name[i]));
        i += len;
    }
    if (!ok) throw std::invalid_argument("invalid XML name: " + std::string(name));
}

int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

bool SyncToDisk(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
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
    doc_.reset();
    TXmlNode root = doc_.append_child(std::string(name).c_str());
    if (!namespaceUri.empty()) root.append_attribute("xmlns") = std::string(namespaceUri).c_str();
    return root;
}

TXmlNode TXmlSaveDoc::Root() const {
    return doc_.document_element();
}

TXmlNode TXmlSaveDoc::AddElement(TXmlNode parent, std::string_view name, std::string_view attrName,
                                 std::string_view attrValue) {
    CheckName(name);
    if (!attrName.empty()) CheckName(attrName);
    if (!parent) parent = Root();
    if (!parent) throw std::logic_error("XML document has no root element");
    TXmlNode node = parent.append_child(std::string(name).c_str());
    if (!attrName.empty())
        node.append_attribute(std::string(attrName).c_str()) = std::string(attrValue).c_str();
    return node;
}

void TXmlSaveDoc::AddTextElement(TXmlNode parent, std::string_view name, std::string_view text,
                                 std::string_view attrName, std::string_view attrValue) {
    TXmlNode node = AddElement(parent, name, attrName, attrValue);
    if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

std::string TXmlSaveDoc::SaveToString() const {
    std::string out = "<?xml version=\"" + version_ + "\" encoding=\"" + encoding_ + "\"";
    if (!standalone_.empty()) out += " standalone=\"" + standalone_ + "\"";
    out += "?>\r\n";
    // pugixml passes the bytes through untouched (its native form is char),
    // so the Shift_JIS texts come out as they went in.
    struct Writer : pugi::xml_writer {
        std::string* s;
        void write(const void* data, size_t size) override {
            s->append(static_cast<const char*>(data), size);
        }
    } writer;
    writer.s = &out;
    doc_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    out += "\r\n";
    return out;
}

void TXmlSaveDoc::SaveToFile(const std::string& path) const {
    const std::string bytes = SaveToString();
    static std::atomic<unsigned> counter{0};

    std::string tmp;
    std::FILE* f = nullptr;
    int err = 0;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        tmp = path + "." + std::to_string(ProcessId()) + "-" + std::to_string(counter++) + ".tmp";
        f = std::fopen(tmp.c_str(), "wbx");
        err = errno;
        if (!f && err != EEXIST) break;
    }
    if (!f) throw std::system_error(err, std::generic_category(), "cannot create " + tmp);

    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0 && SyncToDisk(f);
    err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        throw std::system_error(err, std::generic_category(), "cannot write " + path);
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw std::system_error(ec, "cannot replace " + path);
    }
}

}  // namespace rendo
