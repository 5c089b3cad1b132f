/*
 * Each procedure confines its path to the data roots with Confine, then picks the action by the
 * exact mode text and runs a small helper over std::filesystem that uses error codes instead of
 * throwing. A refused path, an unknown mode, a failed call or any exception all end as false or an
 * empty string, so nothing reaches the engine. RMDIR alone confines with Inside::Below and also
 * refuses a path equal to a root.
 */
#include "ServerFiles.h"

#include <system_error>

#include "DataRoots.h"

namespace rendo::udr {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p) {
    // The error_code overload makes a missing or unreadable path count as not a file instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool CopyFile(const fs::path& source, const fs::path& target) {
    if (!IsFile(source) || source == target) return false;
    if (!IsFolder(target.parent_path())) return false;
    std::error_code ec;
    // Without overwrite_existing an existing target would make the copy fail.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool DeleteFile(const fs::path& p) {
    if (!IsFile(p)) return false;
    std::error_code ec;
    return fs::remove(p, ec) && !ec;
}

bool MakeFolder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories returns false for a folder that already exists, so success is judged
    // afterwards: an existing folder gives true.
    return IsFolder(p);
}

bool RemoveFolder(const fs::path& p) {
    if (!IsFolder(p)) return false;
    std::error_code ec;
    // remove_all removes symlinks found inside; it does not follow them.
    fs::remove_all(p, ec);
    // symlink_status looks at the path itself, so a link left behind counts as not removed.
    return !ec && !fs::exists(fs::symlink_status(p));
}

// One root may lie inside another; neither is ever removed.
bool IsRoot(const fs::path& p, const Roots& roots) {
    for (const fs::path& root : roots)
        if (p == root) return true;
    return false;
}

}  // namespace

bool FileOperation(std::string_view mode, std::string_view path1, std::string_view path2,
                   const Roots& roots) {
    try {
        auto first = Confine(path1, roots);
        if (!first) return false;
        if (mode == "FEXIST") return IsFile(*first);
        if (mode == "FDEL") return DeleteFile(*first);
        if (mode == "FCOPY") {
            // path2 is confined only here, so the other modes ignore it.
            auto second = Confine(path2, roots);
            return second && CopyFile(*first, *second);
        }
    } catch (...) {
    }
    return false;
}

bool DirectoryTest(std::string_view mode, std::string_view path, const Roots& roots) {
    try {
        if (mode == "DEXIST") {
            auto p = Confine(path, roots);
            return p && IsFolder(*p);
        }
        if (mode == "MKDIR") {
            auto p = Confine(path, roots);
            return p && MakeFolder(*p);
        }
        if (mode == "RMDIR") {
            auto p = Confine(path, roots, Inside::Below);
            return p && !IsRoot(*p, roots) && RemoveFolder(*p);
        }
    } catch (...) {
    }
    return false;
}

std::string LongToShortFileName(std::string_view path, const Roots& roots) {
    try {
        auto p = Confine(path, roots);
        if (p) return p->string();
    } catch (...) {
    }
    return {};
}

}  // namespace rendo::udr
