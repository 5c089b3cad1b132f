#include "platform/IniFile.h"

#include <SimpleIni.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rendo {

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

bool IniFile::Load() {
    impl_->ini.Reset();
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        std::error_code ec;
        return !std::filesystem::exists(path_, ec);
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    if (!bytes.empty()) crlf_ = bytes.find("\r\n") != std::string::npos;
    return impl_->ini.LoadData(bytes) >= 0;
}

bool IniFile::Save() {
    std::string out;
    if (impl_->ini.Save(out) < 0) return false;
    if (crlf_) {
        std::string conv;
        conv.reserve(out.size() + out.size() / 16);
        for (char c : out) {
            if (c == '\n') conv += '\r';
            conv += c;
        }
        out.swap(conv);
    }
    const std::string tmp = path_ + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        f.flush();
        if (!f) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::remove(tmp.c_str());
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
    impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

void IniFile::EraseSection(const std::string& section) { impl_->ini.Delete(section.c_str(), nullptr); }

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
