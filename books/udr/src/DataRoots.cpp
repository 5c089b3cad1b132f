/*
 * Turns configured root folders into resolved paths and decides whether a given path lies inside
 * one of them. RootsFromList and RootsFromConfig split their text and hand each trimmed entry to
 * AddRoot, which keeps it only if it is absolute and Resolve succeeds. ConfiguredRoots prefers the
 * environment variable and falls back to the config file. Confine resolves the candidate the same
 * way, so both sides of the comparison are normalised alike.
 */
#include "DataRoots.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rendo::udr {

namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Resolves what exists of the path and normalises the rest; empty on error.
fs::path Resolve(const fs::path& p) {
    std::error_code ec;
    // A failure yields an empty path, which AddRoot and Confine both treat as a refusal.
    fs::path r = fs::weakly_canonical(p, ec);
    if (ec) return {};
    // "/a/b/" and "/a/b" are the same folder.
    std::string s = r.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return fs::path(s);
}

void AddRoot(std::vector<fs::path>& roots, std::string_view text) {
    text = Trim(text);
    if (text.empty()) return;
    fs::path p{std::string(text)};
    if (!p.is_absolute()) return;
    fs::path r = Resolve(p);
    if (!r.empty()) roots.push_back(r);
}

bool HasDotDot(const fs::path& p) {
    for (const fs::path& part : p)
        if (part == "..") return true;
    return false;
}

// True when `p` is `root` or lies below it, compared component by component
// (so "/srv/data2" is not inside "/srv/data").
bool IsWithin(const fs::path& p, const fs::path& root, bool strictly) {
    auto pi = p.begin();
    for (auto ri = root.begin(); ri != root.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // a root of "/" ends in an empty part
        if (pi == p.end() || *pi != *ri) return false;
    }
    // With strictly set, the root itself fails: "/srv/data" against root "/srv/data" leaves pi at
    // end, so the result is false.
    return !strictly || pi != p.end();
}

}  // namespace

std::vector<fs::path> RootsFromList(std::string_view list) {
    std::vector<fs::path> roots;
    size_t start = 0;
    // The `<=` also visits the empty entry after a trailing ':'. For "/x:" the second pass gets an
    // empty substring, which AddRoot skips.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) end = list.size();
        AddRoot(roots, list.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

std::vector<fs::path> RootsFromConfig(std::string_view text) {
    std::vector<fs::path> roots;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        // Trimming comes first, so indented '#' lines are skipped too.
        if (!line.empty() && line.front() != '#') AddRoot(roots, line);
        start = end + 1;
    }
    return roots;
}

std::vector<fs::path> ConfiguredRoots() {
    const char* list = std::getenv(kRootsVariable);
    // A set but empty variable falls through to the file.
    if (list && *list) return RootsFromList(list);
    std::ifstream in(kRootsFile);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return RootsFromConfig(text.str());
}

std::optional<fs::path> Confine(std::string_view path, const std::vector<fs::path>& roots,
                                Inside inside) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path p{std::string(path)};
    // ".." is refused before resolution, so it can never be folded into a path that lands inside a
    // root.
    if (!p.is_absolute() || HasDotDot(p)) return std::nullopt;
    fs::path resolved = Resolve(p);
    if (resolved.empty()) return std::nullopt;
    // Returns the resolved path, not the caller's text, as soon as any root contains it.
    for (const fs::path& root : roots)
        if (IsWithin(resolved, root, inside == Inside::Below)) return resolved;
    return std::nullopt;
}

}  // namespace rendo::udr
