#include "platform/Registry.h"

#include <sstream>

#include "platform/FileRead.h"
#include "platform/RegistrySystem.h"
#include "text/Sjis.h"

namespace rendo::platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A '\r' is trimmed only at the end, which handles files with Windows line ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view StripLeadingDelims(std::string_view s) {
    while (!s.empty() && s.front() == '\\') s.remove_prefix(1);
    return s;
}

}  // namespace

std::string FoldKeyName(std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size();) {
        // Stepping by SjisCharLen keeps the second byte of a double-byte character from being
        // lowered, even when it falls in the 'A'–'Z' range.
        std::size_t len = SjisCharLen(out, i);
        if (len == 1 && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        i += len;
    }
    return out;
}

TRegistry::TRegistry(const std::string& iniPath) {
    Load(iniPath);
}

void TRegistry::Load(const std::string& iniPath) {
    // An unreadable stand-in reads as an empty registry.
    std::string bytes;
    if (ReadWholeFile(iniPath, bytes) != FileRead::Read) bytes.clear();
    std::istringstream in(bytes);
    std::string line;
    std::string current;  // folded path of the open section
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string_view l = Trim(line);
        if (l.empty() || l.front() == ';' || l.front() == '#') continue;
        if (l.front() == '[') {
            // The last "]" closes the header, so "[a]b]" names "a]b".
            std::size_t close = l.rfind(']');
            if (close == std::string_view::npos) continue;
            std::string_view path = Trim(l.substr(1, close - 1));
            sections_.push_back({std::string(path), FoldKeyName(path)});
            current = sections_.back().folded;
            inSection = true;
            continue;
        }
        std::size_t eq = l.find('=');
        // Value lines before the first section and lines without "=" are ignored. The name ends at
        // the first "=", so the text may itself hold "=".
        if (!inSection || eq == std::string_view::npos) continue;
        values_.push_back(
            {current, FoldKeyName(Trim(l.substr(0, eq))), std::string(Trim(l.substr(eq + 1)))});
    }
}

bool TRegistry::KeyExists(std::string_view key) const {
#ifdef _WIN32
    if (system_) return SystemKeyExists(StripLeadingDelims(key));
#endif
    std::string k = FoldKeyName(StripLeadingDelims(key));
    if (k.empty()) return true;
    for (const auto& s : sections_) {
        if (s.folded == k) return true;
        // The "\" required after the prefix keeps "soft" from matching a section "software\x".
        if (s.folded.size() > k.size() && s.folded.compare(0, k.size(), k) == 0 &&
            s.folded[k.size()] == '\\')
            return true;
    }
    return false;
}

std::vector<std::string> TRegistry::SubKeyNames(std::string_view key) const {
#ifdef _WIN32
    if (system_) return SystemSubKeyNames(StripLeadingDelims(key));
#endif
    std::string k = FoldKeyName(StripLeadingDelims(key));
    // The prefix length includes the "\" after key. At the root nothing is skipped.
    std::size_t prefix = k.empty() ? 0 : k.size() + 1;
    std::vector<std::string> names;
    std::vector<std::string> seen;  // folded
    for (const auto& s : sections_) {
        if (!k.empty() && !(s.folded.size() > k.size() && s.folded.compare(0, k.size(), k) == 0 &&
                            s.folded[k.size()] == '\\'))
            continue;
        std::size_t end = s.folded.find('\\', prefix);
        if (end == std::string::npos) end = s.folded.size();
        if (end == prefix) continue;
        // With sections "Software\A\x" and "SOFTWARE\a\y" and key "software", both fold to "a".
        // Only the first is kept, spelled "A" as written.
        std::string folded = s.folded.substr(prefix, end - prefix);
        bool known = false;
        for (const auto& f : seen) known = known || f == folded;
        if (known) continue;
        seen.push_back(folded);
        names.push_back(s.path.substr(prefix, end - prefix));
    }
    return names;
}

std::optional<std::string> TRegistry::ReadString(std::string_view key,
                                                 std::string_view name) const {
#ifdef _WIN32
    if (system_) return SystemReadString(StripLeadingDelims(key), name);
#endif
    std::string k = FoldKeyName(StripLeadingDelims(key));
    std::string n = FoldKeyName(name);
    // Searching from the end makes a value listed later win. The key must match its section's path
    // exactly.
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->key == k && it->name == n) return it->text;
    return std::nullopt;
}

}  // namespace rendo::platform
