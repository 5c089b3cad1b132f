#include "platform/IniFile.h"

#include <SimpleIni.h>

#include <cstdio>
#include <filesystem>

#include "platform/FileRead.h"
#include "platform/FileTarget.h"
#include "platform/FsPath.h"

namespace rendo {
namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// A line that opens a section and never closes it is no section, and the
// reader skips it; but the keys below it would be filed under a name running
// from the bracket to the next key, which grows by a line at every save.
// Blanked, the line is skipped and its keys stay in the section above.
void BlankUnclosedSections(std::string& bytes) {
    auto lineEnd = [&](std::size_t at) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        return end == std::string::npos ? bytes.size() : end;
    };
    // The reader drops a UTF-8 signature before it looks at the first line.
    const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t at = start; at < bytes.size(); at = lineEnd(at) + 1) {
        at = bytes.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        if (bytes[at] != '[') continue;
        const std::size_t end = lineEnd(at);
        const std::size_t close = bytes.find(']', at);
        if (close == std::string::npos || close > end) bytes.replace(at, end - at, end - at, ' ');
    }
}

}  // namespace

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

bool IniFile::Load() {
    impl_->ini.Reset();
    blank_ = true;
    loadError_.clear();
    std::string bytes;
    switch (platform::ReadWholeFile(path_, bytes)) {
        case platform::FileRead::Missing:
            return true;
        case platform::FileRead::Unreadable: {
            // Something else in the file's place, or a file that would not read.
            std::error_code ec;
            const auto st = std::filesystem::status(platform::FsPath(path_), ec);
            const bool other =
                !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
            loadError_ = std::make_error_code(other ? std::errc::file_exists : std::errc::io_error);
            return false;
        }
        case platform::FileRead::Read:
            break;
    }
    if (!bytes.empty()) crlf_ = bytes.find("\r\n") != std::string::npos;
    blank_ = bytes.find_first_not_of(" \t\r\n") == std::string::npos;
    BlankUnclosedSections(bytes);
    return impl_->ini.LoadData(bytes) >= 0;
}

bool IniFile::Save() {
    saveError_.clear();
    saveErrorText_.clear();
    std::string out;
    if (impl_->ini.Save(out) < 0) {
        saveError_ = std::make_error_code(std::errc::not_enough_memory);
        saveErrorText_ = "cannot serialise " + path_;
        return false;
    }
#ifdef _WIN32
    // The writer ends lines with "\r\n" on Windows; the file's own ending
    // is put back below, as elsewhere.
    std::erase(out, '\r');
#endif
    // A first key that starts with the bytes of a UTF-8 signature would be
    // read back without them.
    if (out.starts_with("\xEF\xBB\xBF")) out.insert(out.begin(), '\n');
    if (crlf_) {
        std::string conv;
        conv.reserve(out.size() + out.size() / 16);
        for (char c : out) {
            if (c == '\n') conv += '\r';
            conv += c;
        }
        out.swap(conv);
    }
    try {
        platform::ReplaceFile(path_, [&](std::FILE* f) {
            return std::fwrite(out.data(), 1, out.size(), f) == out.size();
        });
    } catch (const std::system_error& e) {
        saveError_ = e.code();
        saveErrorText_ = e.what();
        return false;
    } catch (const std::exception& e) {
        saveError_ = std::make_error_code(std::errc::io_error);
        saveErrorText_ = e.what();
        return false;
    }
    return true;
}

bool IniFile::HasSection(const std::string& section) const {
    return impl_->ini.GetSection(section.c_str()) != nullptr;
}

std::string IniFile::Read(const std::string& section, const std::string& key,
                          const std::string& def) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

void IniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
    // A line break in a value would start a line, or a section, of its own.
    impl_->ini.SetValue(OneLine(section).c_str(), OneLine(key).c_str(), OneLine(value).c_str());
}

void IniFile::EraseSection(const std::string& section) {
    impl_->ini.Delete(section.c_str(), nullptr);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    impl_->ini.Delete(section.c_str(), key.c_str());
}

std::string IniFile::SectionText(const std::string& section) const {
    std::string text;
    const auto* keys = impl_->ini.GetSection(section.c_str());
    if (!keys) return text;
    for (const auto& kv : *keys) {
        if (!text.empty()) text += '\n';
        text += std::string(kv.first.pItem) + "=" + kv.second;
    }
    return text;
}

std::vector<std::string> IniFile::Sections() const {
    CSimpleIniA::TNamesDepend names;
    impl_->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& n : names) out.emplace_back(n.pItem);
    return out;
}

}  // namespace rendo
