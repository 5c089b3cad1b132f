// What the fuzz targets share: a check that stops the run on a broken
// invariant, the input cut into arguments, and a scratch file.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rendo::fuzz {

// Aborts so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::rendo::fuzz::Fail(#cond, __FILE__, __LINE__))

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at NUL bytes, at most maxParts pieces (the last keeps the rest);
// empty input gives no pieces.
inline std::vector<std::string> SplitAtNul(std::string_view in, std::size_t maxParts) {
    std::vector<std::string> parts;
    if (in.empty()) return parts;
    while (parts.size() + 1 < maxParts) {
        const std::size_t nul = in.find('\0');
        if (nul == std::string_view::npos) break;
        parts.emplace_back(in.substr(0, nul));
        in.remove_prefix(nul + 1);
    }
    parts.emplace_back(in);
    return parts;
}

// A file of this process in the temp folder, removed when the process ends.
class TempFile {
public:
    explicit TempFile(const std::string& name) {
        std::error_code ec;
        dir_ = std::filesystem::temp_directory_path(ec) /
               ("rendo-fuzz-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(dir_, ec);
        path_ = (dir_ / name).string();
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        std::filesystem::remove(dir_, ec);  // only once it is empty
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

    void Write(std::string_view bytes) const {
        std::ofstream f(path_, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(f.good());
    }

    std::string Read() const {
        std::ifstream f(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path dir_;
    std::string path_;
};

}  // namespace rendo::fuzz
