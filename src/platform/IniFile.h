// A sectioned key=value file kept as bytes. The settings file is Shift_JIS and
// shared with the accounting product, so nothing is converted and the line
// ending the file already uses is kept when it is written back.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace rendo {

class IniFile {
public:
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Reads the file; false when it cannot be read (or is not a regular
    // file), with the reason in loadError(). A missing file reads empty.
    bool Load();
    const std::error_code& loadError() const { return loadError_; }
    // Writes the file whole (platform::ReplaceFile: mode kept, links followed).
    // False on failure, with the reason in saveError().
    bool Save();
    // Why the last Save failed: the system's error and its own text.
    const std::error_code& saveError() const { return saveError_; }
    const std::string& saveErrorText() const { return saveErrorText_; }

    // The file held nothing but blanks and line breaks (or was missing).
    bool Blank() const { return blank_; }
    bool HasSection(const std::string& section) const;
    std::string Read(const std::string& section, const std::string& key,
                     const std::string& def = {}) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    // CR and LF in any of the three are written as blanks.
    void Write(const std::string& section, const std::string& key, const std::string& value);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    // The section's key=value lines, joined with line breaks.
    std::string SectionText(const std::string& section) const;
    std::vector<std::string> Sections() const;

    const std::string& path() const { return path_; }

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::error_code loadError_;
    std::error_code saveError_;
    std::string saveErrorText_;
    bool crlf_ = true;
    bool blank_ = true;
};

}  // namespace rendo
