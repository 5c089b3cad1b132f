/*
 * Splits the one argument at its first three commas, reads the three leading items as whole
 * decimal numbers and keeps the rest as the path. Every failure resets out, so parentMode is true
 * only after full success. "100,1024,2,C:\a,b.xml" gives window 100, message 1024, kind 2 and path
 * "C:\a,b.xml".
 */
#include "app/CommandLine.h"

#include <charconv>

#include "platform/Path.h"

namespace rendo {
namespace {

template <typename T>
bool ParseDecimal(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Empty text, a leading '+' or space, trailing bytes and out-of-range values are all refused.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, TCommandLine& out) {
    out = TCommandLine{};
    if (args.empty()) return CommandLineResult::Ok;
    if (args.size() != 1) return CommandLineResult::WrongArgumentCount;
    const std::string& a = args[0];
    // The path is everything after the third comma: a path may hold commas.
    std::size_t at[3];
    std::size_t from = 0;
    for (std::size_t& comma : at) {
        comma = a.find(',', from);
        if (comma == std::string::npos) return CommandLineResult::WrongArgumentCount;
        from = comma + 1;
    }
    if (!ParseDecimal(a.substr(0, at[0]), out.parentWindow) ||
        !ParseDecimal(a.substr(at[0] + 1, at[1] - at[0] - 1), out.message) ||
        !ParseDecimal(a.substr(at[1] + 1, at[2] - at[1] - 1), out.linkKind)) {
        out = TCommandLine{};
        return CommandLineResult::NotANumber;
    }
    out.linkFilePath = a.substr(at[2] + 1);
    if (BlankPath(out.linkFilePath)) {
        out = TCommandLine{};
        return CommandLineResult::WrongArgumentCount;
    }
    out.parentMode = true;
    return CommandLineResult::Ok;
}

}  // namespace rendo
