#include "app/CommandLine.h"

#include <charconv>

#include "text/TextRoutines.h"

namespace rendo {
namespace {

template <typename T>
bool ParseDecimal(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, TCommandLine& out) {
    out = TCommandLine{};
    if (args.empty()) return CommandLineResult::Ok;
    if (args.size() != 1) return CommandLineResult::WrongArgumentCount;
    const std::string& a = args[0];
    if (!ParseDecimal(GetField(a, ",", 1), out.parentWindow) ||
        !ParseDecimal(GetField(a, ",", 2), out.message) ||
        !ParseDecimal(GetField(a, ",", 3), out.linkKind))
        return CommandLineResult::NotANumber;
    out.linkFilePath = GetField(a, ",", 4);
    out.parentMode = true;
    return CommandLineResult::Ok;
}

}  // namespace rendo
