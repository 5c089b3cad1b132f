/*
 * Carries out the guarded delete, rename, copy and move on std::filesystem, using error codes
 * rather than exceptions. Each entry point first checks its paths with IsSafeFolder and refuses
 * with a message before touching the disk. Select then turns a path into the items it names: the
 * path itself, or the sorted matches of a wildcard last part. Each item goes through DeletePath,
 * RenamePath, CopyOne or MoveOne. The first failing item stops the run, leaving earlier items
 * done, and ShowFailure logs the system's text and shows the Japanese reason.
 */
#include "controls/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "controls/ErrorDetail.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "platform/Path.h"
#include "platform/SpecialFolders.h"

namespace rendo {
namespace fs = std::filesystem;

namespace {

// True for an empty string too, since find_first_not_of then finds nothing.
bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// ASCII only: bytes outside a..z, every byte of a multibyte character included, pass through
// unchanged, so comparisons built on it ignore case only for Latin letters.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Backtracking match: on a mismatch after a '*', the star swallows one more name character and
// matching resumes just past it. For "a*c" against "abc", 'a' matches and '*' records p=1, n=1.
// 'c' then fails on 'b', so n becomes 2 and 'c' matches 'c'. Trailing stars are skipped at the
// end, and the whole pattern must be used up.
bool GlobMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// As the Windows shell matches: "name.*" also finds "name", "*.*" finds all.
bool NameMatches(std::string_view pattern, const std::string& name) {
    // "*.*" against "README" fails the plain match, but "README." matches with the last '*' empty,
    // so names without an extension are found.
    if (GlobMatch(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           GlobMatch(pattern, name + ".");
}

bool IsSystemFolder(std::string_view path) {
    const std::string system = platform::SystemFolder();
    // With no system folder known, nothing counts as the system folder.
    if (IsBlank(system)) return false;
    // Both sides pass through ExcludeDelimiter and are compared without regard to Latin case.
    return Upper(ExcludeDelimiter(path)) == Upper(ExcludeDelimiter(system));
}

bool IsSafeSingle(std::string_view path) {
    return !IsBlank(path) && !IsSystemFolder(path) && !IsDriveRoot(path);
}

// What a path names on disk: the path itself, or the matches of its pattern.
struct Selection {
    // The path itself, or the wildcard matches sorted by path; never empty when Select succeeds.
    std::vector<fs::path> items;
    bool wildcard = false;
};

std::error_code Select(std::string_view path, Selection& out) {
    const std::string name = ExtractFileName(path);
    out.wildcard = HasWildcard(name);
    std::error_code ec;
    if (!out.wildcard) {
        fs::path p = NativePath(path);
        // symlink_status, so a link counts as present even when what it points to is gone; a
        // status that cannot be read counts as absent and the path is reported missing.
        if (!fs::exists(fs::symlink_status(p, ec)))
            return std::make_error_code(std::errc::no_such_file_or_directory);
        out.items.push_back(p);
        return {};
    }
    const std::string folder = ExtractFolder(path);
    // A wildcard with no folder part is matched in the current directory.
    fs::directory_iterator it(NativePath(folder.empty() ? std::string(".") : folder), ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (NameMatches(name, it->path().filename().string())) out.items.push_back(it->path());
    // An error partway through the listing discards the matches gathered so far.
    if (ec) return ec;
    if (out.items.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // Sorted so the items are handled in a fixed order.
    std::sort(out.items.begin(), out.items.end());
    return {};
}

// True when inner is outer or lies inside it (after resolving links and "..").
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    // weakly_canonical resolves the existing part of a path and normalises the rest, so a
    // destination that does not exist yet can still be compared.
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    auto ai = a.begin();
    // Every component of outer must equal inner's component at the same place, while inner may run
    // on past outer's end. E.g. C:\a\b\c lies within C:\a\b, but C:\a\bc does not, because
    // components rather than characters are compared.
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

std::error_code CopyOne(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A failed is_directory check reads as not a directory, and copy_file then reports its own
    // error.
    if (fs::is_directory(from, ec)) {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    return ec;
}

std::error_code MoveOne(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A plain rename unless the target is a folder to merge into or lies on
    // another file system; then copy, and drop the source only after that
    // worked.
    if (!(fs::is_directory(to, ec) && fs::is_directory(from, ec))) {
        // A failed rename of any kind, a cross-device one included, falls through to the copy.
        fs::rename(from, to, ec);
        if (!ec) return {};
    }
    // The rename's error is replaced here, so a copy that succeeds hides why the rename failed.
    if ((ec = CopyOne(from, to))) return ec;
    // If removal fails after a good copy, the data exists in both places and the removal error is
    // returned.
    fs::remove_all(from, ec);
    return ec;
}

void ShowFailure(const char* what, std::string_view path, const std::string& reason) {
    // The message is the action, the path in angle brackets and the reason, each on its own line.
    ShowMessage(std::string(what) + "\r<" + std::string(path) + ">\r" + reason, MsgType::Error,
                Btn::Ok);
}

void ShowFailure(const char* what, std::string_view path, const std::error_code& ec) {
    // The system's own text goes only to the log; the operator sees FileErrorReason's Japanese
    // phrase.
    LogFileError(std::string(what) + " " + std::string(path) + " : " + ec.message());
    ShowFailure(what, path, FileErrorReason(ec));
}

// Stops at the first item that cannot be removed; items removed before it stay removed.
std::error_code DeletePath(std::string_view path) {
    Selection sel;
    if (std::error_code ec = Select(path, sel)) return ec;
    std::error_code ec;
    for (const fs::path& item : sel.items)
        if (fs::remove_all(item, ec); ec) return ec;
    return {};
}

std::error_code RenamePath(std::string_view path, std::string_view newName,
                           const std::string& target) {
    // A blank new name or a wildcard path is refused as an invalid argument, so a rename always
    // concerns exactly one item.
    if (IsBlank(newName) || HasWildcard(ExtractFileName(path)))
        return std::make_error_code(std::errc::invalid_argument);
    const fs::path from = NativePath(path);
    const fs::path to = NativePath(target);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    // An existing target, file or folder, is never replaced: the rename is refused with
    // file_exists.
    if (fs::exists(fs::symlink_status(to, ec))) return std::make_error_code(std::errc::file_exists);
    fs::rename(from, to, ec);
    return ec;
}

}  // namespace

bool IsSafeFolder(std::string_view path) {
    if (!IsSafeSingle(path)) return false;
    // "X:\*" names everything on the drive: as unsafe as the drive itself.
    if (HasWildcard(ExtractFileName(path))) return IsSafeSingle(ExtractFolder(path));
    return true;
}

bool ShellDelete(std::string_view path, int operation, bool /*allowUndo*/, bool showErrors,
                 std::string_view newName) {
    // Move and copy belong to ShellCopy; here they give false without a message.
    if (operation != soDelete && operation != soRename) return false;
    std::string target;
    if (operation == soRename) {
        // A bare name renames in place; anything with a separator is a path.
        target = std::string(newName).find_first_of("\\/") == std::string::npos
                     ? JoinPath(ExtractFolder(path), newName)
                     : std::string(newName);
    }
    // A blank newName skips the target check; RenamePath then refuses it as an invalid argument.
    const bool safe =
        IsSafeFolder(path) && (operation == soDelete || IsBlank(newName) || IsSafeFolder(target));
    if (!safe) {
        const char* refusal = operation == soDelete
                                  ? "ルート・システムディレクトリは、削除できません。<"
                                  : "ルート・システムディレクトリは、変更できません。<";
        // The refusal is shown whether or not showErrors is set.
        ShowLines(refusal + std::string(path) + "> ", MsgType::Error);
        return false;
    }
    const std::error_code ec =
        operation == soDelete ? DeletePath(path) : RenamePath(path, newName, target);
    // With showErrors off, a failure shows only as the false result.
    if (ec && showErrors)
        ShowFailure(
            operation == soDelete ? "削除できませんでした。" : "名前を変更できませんでした。", path,
            ec);
    return !ec;
}

bool ShellCopy(std::string_view source, std::string_view target, int operation) {
    if (operation != soMove && operation != soCopy) return false;
    if (!IsSafeFolder(source) || !IsSafeFolder(target)) {
        ShowLines("指定ディレクトリ[" + std::string(source) + "->" + std::string(target) +
                      "]の複写・移動はできません。 ",
                  MsgType::Error);
        return false;
    }
    const char* what = operation == soCopy ? "複写できませんでした。" : "移動できませんでした。";
    Selection sel;
    if (std::error_code ec = Select(source, sel)) {
        ShowFailure(what, source, ec);
        return false;
    }
    const fs::path to = NativePath(target);
    std::error_code ec;
    // Wildcard matches always go inside target. A single item goes inside only when target is an
    // existing folder; otherwise target is its new name. is_directory on a missing target may set
    // ec, which is cleared before each item.
    const bool intoFolder = sel.wildcard || fs::is_directory(to, ec);
    auto destOf = [&](const fs::path& item) { return intoFolder ? to / item.filename() : to; };
    // A folder copied into itself would never end; refuse before anything
    // is copied.
    for (const fs::path& item : sel.items) {
        // E.g. copying C:\a into an existing folder C:\a\b gives the destination C:\a\b\a, which
        // lies within C:\a, so the whole operation is refused.
        if (fs::is_directory(item, ec) && IsWithin(destOf(item), item)) {
            ShowFailure(what, item.string(), "複写・移動先が元のフォルダの中にあります。");
            return false;
        }
    }
    for (const fs::path& item : sel.items) {
        const fs::path dest = destOf(item);
        ec.clear();
        // Creates the folders above the destination, so a new name inside a missing folder can be
        // written.
        if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
        if (!ec) ec = operation == soCopy ? CopyOne(item, dest) : MoveOne(item, dest);
        // The first failure ends the run; items already copied or moved stay so.
        if (ec) {
            ShowFailure(what, item.string(), ec);
            return false;
        }
    }
    return true;
}

bool CopyFileOver(std::string_view source, std::string_view target) {
    std::error_code ec;
    // Unlike the other operations: no safety check and no message.
    fs::copy_file(NativePath(source), NativePath(target), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace rendo
