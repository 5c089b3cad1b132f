#include "platform/Path.h"

namespace rendo {
namespace {
bool IsDelim(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (IsDelim(c)) c = kPathDelim;
    return out;
}

std::string IncludeDelimiter(std::string_view path) {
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
    if (pos == 0) return std::string(1, kPathDelim);
    return std::string(path.substr(0, pos));
}

std::string ExtractFileName(std::string_view path) {
    auto pos = path.find_last_of("\\/");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

}  // namespace rendo
