// The parent program's argument. The input, cut at NUL bytes, is the
// argument list. Besides surviving anything, an accepted argument must say
// what it says: three numbers, then the link-file path, which is all of the
// text after the third comma (a path may hold commas) and never empty.
#include <charconv>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

namespace {

using rendo::CommandLineResult;
using rendo::TCommandLine;

// The value when the whole text is a decimal number of T; nothing to check otherwise.
template <typename T>
bool Decimal(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args =
        rendo::fuzz::SplitAtNul(rendo::fuzz::Bytes(data, size), 4);
    TCommandLine out;
    out.linkFilePath = "stale";
    const CommandLineResult result = rendo::ParseCommandLine(args, out);

    // Parsing again gives the same answer.
    TCommandLine second;
    FUZZ_CHECK(rendo::ParseCommandLine(args, second) == result);
    FUZZ_CHECK(second.parentMode == out.parentMode && second.linkFilePath == out.linkFilePath);

    if (args.empty()) {
        FUZZ_CHECK(result == CommandLineResult::Ok && !out.parentMode);
        FUZZ_CHECK(out.linkFilePath.empty());
        return 0;
    }
    if (args.size() > 1) FUZZ_CHECK(result != CommandLineResult::Ok);
    if (result != CommandLineResult::Ok) {
        FUZZ_CHECK(!out.parentMode);
        return 0;
    }
    FUZZ_CHECK(out.parentMode);

    // A comma is never the trail byte of a double-byte character, so the
    // items can be found byte by byte.
    const std::string& a = args[0];
    std::size_t commas[3];
    std::size_t from = 0;
    for (std::size_t& c : commas) {
        c = a.find(',', from);
        FUZZ_CHECK(c != std::string::npos);  // fewer than four items are refused
        from = c + 1;
    }
    const std::string path = a.substr(commas[2] + 1);
    FUZZ_CHECK(!path.empty());
    FUZZ_CHECK(out.linkFilePath == path);

    long long window = 0;
    int message = 0, kind = 0;
    if (Decimal(std::string_view(a).substr(0, commas[0]), window))
        FUZZ_CHECK(out.parentWindow == window);
    if (Decimal(std::string_view(a).substr(commas[0] + 1, commas[1] - commas[0] - 1), message))
        FUZZ_CHECK(out.message == message);
    if (Decimal(std::string_view(a).substr(commas[1] + 1, commas[2] - commas[1] - 1), kind))
        FUZZ_CHECK(out.linkKind == kind);
    return 0;
}
