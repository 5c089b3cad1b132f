#include "support/BooksCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace rendo::test {

namespace {

namespace fs = std::filesystem;

const fs::path kBooks = fs::path(RENDO_SOURCE_DIR) / "books";

class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
        // Ends each part, so that moving bytes between parts changes the hash.
        hash_ ^= 0xff;
        hash_ *= 1099511628211ull;
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Every file under books/, by its relative path: any change there may change
// what a recipe makes.
void AddBooksFolder(Fnv1a& hash) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kBooks))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        hash.Add(fs::relative(file, kBooks).string());
        hash.Add(ReadFileBytes(file));
    }
}

// The demo-books generator declares the server-side file procedures only
// where their library is installed; the books name it, whatever its build.
void AddUdrLibrary(Fnv1a& hash) {
    const char* set = std::getenv("UDR_LIBRARY");
    const fs::path library = set && *set ? fs::path(set)
                                         : fs::path(
                                               "/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/udr/"
                                               "liborvane_rendo_fileops.so");
    hash.Add(fs::exists(library) ? "udr" : "no udr");
}

const std::string& BooksKey() {
    static const std::string key = [] {
        Fnv1a hash;
        AddBooksFolder(hash);
        AddUdrLibrary(hash);
        return hash.Hex();
    }();
    return key;
}

std::string Key(const std::string& script) {
    Fnv1a hash;
    hash.Add(BooksKey());
    hash.Add(script);
    return hash.Hex();
}

// Held for the object's life; the system lets go of it when the process ends,
// however it ends.
class FileLock {
public:
    explicit FileLock(const fs::path& file) : fd_(open(file.c_str(), O_RDWR | O_CREAT, 0666)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + file.string());
        while (flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) throw std::runtime_error("cannot lock " + file.string());
    }
    ~FileLock() { close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// Entries of the same name made from other books or recipes, but the
// latest few: build folders of other checkouts share the cache, and the
// processes of a run that began before books/ changed may still be copying
// theirs.
void RemoveOldEntries(const fs::path& cache, const std::string& name, const fs::path& keep) {
    constexpr std::size_t kKept = 3;
    const std::string prefix = name + "-";
    std::vector<std::pair<fs::file_time_type, fs::path>> old;
    for (const auto& entry : fs::directory_iterator(cache)) {
        const std::string file = entry.path().filename().string();
        if (entry.path() != keep && entry.is_directory() && file.rfind(prefix, 0) == 0 &&
            file.size() == prefix.size() + 16)
            old.emplace_back(entry.last_write_time(), entry.path());
    }
    std::sort(old.begin(), old.end());
    old.resize(old.size() > kKept ? old.size() - kKept : 0);
    for (const auto& [time, path] : old) fs::remove_all(path);
}

std::string Tail(const std::string& text) {
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

}  // namespace

fs::path CachedBooks(const std::string& name, const std::string& script) {
    const fs::path cache = RENDO_BOOKS_CACHE;
    const fs::path entry = cache / (name + "-" + Key(script));
    if (fs::is_directory(entry)) return entry;

    fs::create_directories(cache);
    FileLock lock(cache / (name + ".lock"));
    if (fs::is_directory(entry)) return entry;
    RemoveOldEntries(cache, name, entry);
    // Made aside and renamed when complete: a half-made entry is never seen.
    const fs::path work = cache / (name + ".work");
    const fs::path log = cache / (name + ".log");
    fs::remove_all(work);
    fs::create_directories(work);
    WriteFileBytes(cache / (name + ".sh"), "set -euo pipefail\nexport LC_ALL=C\nBOOKS='" +
                                               kBooks.string() + "'\nOUT='" + work.string() +
                                               "'\n" + script);
    const std::string command =
        "bash '" + (cache / (name + ".sh")).string() + "' >'" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("making the " + name + " books failed (" + log.string() + "):\n" +
                                 Tail(ReadFileBytes(log)));
    fs::rename(work, entry);
    return entry;
}

}  // namespace rendo::test
