/*
 * Splits, joins and classifies paths that may use either "\" or "/", and writes the platform's
 * separator. The drive-letter and share checks read the text directly, so they handle
 * Windows-style paths on any platform.
 */
#include "platform/Path.h"

#include <filesystem>

namespace rendo {
namespace {
bool IsDelim(char c) {
    return c == '\\' || c == '/';
}
}  // namespace

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (IsDelim(c)) c = kPathDelim;
    return out;
}

std::string IncludeDelimiter(std::string_view path) {
    // Trailing separators are removed first, so "a//" and "a" both end with exactly one separator.
    std::string out = ExcludeDelimiter(path);
    if (out.empty() || out.back() != kPathDelim) out += kPathDelim;
    return out;
}

std::string ExcludeDelimiter(std::string_view path) {
    std::string out(path);
    while (out.size() > 1 && IsDelim(out.back())) out.pop_back();
    return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return NativePath(b);
    while (!b.empty() && IsDelim(b.front())) b.remove_prefix(1);
    return IncludeDelimiter(NativePath(a)) + NativePath(b);
}

std::string ExtractFolder(std::string_view path) {
    auto pos = path.find_last_of("\\/");
    if (pos == std::string_view::npos) return {};
    // A separator at position 0 means the folder is the root, so "/tmp" gives "/". A path with no
    // separator has an empty folder.
    if (pos == 0) return std::string(1, kPathDelim);
    return std::string(path.substr(0, pos));
}

std::string ExtractFileName(std::string_view path) {
    auto pos = path.find_last_of("\\/");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

namespace {
bool OnlySeparators(std::string_view s) {
    for (char c : s)
        if (!IsDelim(c)) return false;
    return true;
}

// Length of "\\server\share" at the start of the path, or 0.
size_t ShareLength(std::string_view path) {
    // Needs two separators and then a server name. For "\\srv\data\x" the server runs up to index
    // 5 and the share from 6 to 10, so 10 is returned, the length of "\\srv\data".
    if (path.size() < 5 || !IsDelim(path[0]) || !IsDelim(path[1]) || IsDelim(path[2])) return 0;
    size_t server = 2;
    while (server < path.size() && !IsDelim(path[server])) ++server;
    if (server + 1 >= path.size() || IsDelim(path[server + 1])) return 0;
    size_t share = server + 1;
    while (share < path.size() && !IsDelim(path[share])) ++share;
    return share;
}
}  // namespace

std::string DriveOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return std::string(path.substr(0, 2));
    return {};
}

bool IsDriveRoot(std::string_view path) {
    // "X:\.." and "/tmp/.." are roots as well: a root has no parent.
    if (!DriveOf(path).empty())
        path.remove_prefix(2);
    else if (path.empty())
        return false;
    // A bare "X:" counts as a root.
    if (path.empty()) return true;
    if (!IsDelim(path[0])) return false;
    // Normalising removes ".." steps, so "/tmp/.." becomes "/". What remains must be separators
    // only.
    const std::string normal =
        std::filesystem::path(NativePath(path)).lexically_normal().generic_string();
    return OnlySeparators(normal);
}

std::string ShareOf(std::string_view path) {
    return std::string(path.substr(0, ShareLength(path)));
}

bool IsShareRoot(std::string_view path) {
    const size_t n = ShareLength(path);
    return n > 0 && OnlySeparators(path.substr(n));
}

bool BlankPath(std::string_view path) {
    // The full-width space in UTF-8 and in Shift_JIS (a parent program on
    // a Japanese system may pass its code page).
    constexpr std::string_view kWideSpaces[] = {"\xE3\x80\x80", "\x81\x40"};
    for (std::size_t at = 0; at < path.size();) {
        const std::string_view rest = path.substr(at);
        if (rest.starts_with(kWideSpaces[0]) || rest.starts_with(kWideSpaces[1])) {
            // A full-width space is skipped as a whole sequence. Any other byte above a blank,
            // except DEL, makes the path non-blank. An empty path counts as blank, because the
            // loop never runs.
            at += rest.starts_with(kWideSpaces[0]) ? kWideSpaces[0].size() : kWideSpaces[1].size();
        } else if (static_cast<unsigned char>(path[at]) <= ' ' || path[at] == '\x7F') {
            ++at;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace rendo
