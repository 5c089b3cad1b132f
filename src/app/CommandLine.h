// The command line a parent program passes: none, or exactly one argument of
// four comma-separated items (parent window, message number, link kind, path).
// The path is the rest after the third comma, so it may hold commas; a
// missing or blank path is a wrong argument.
#pragma once

#include <string>
#include <vector>

namespace rendo {

struct TCommandLine {
    bool parentMode = false;
    long long parentWindow = 0;  // informational where windows have no ids
    int message = 0;
    int linkKind = 0;
    std::string linkFilePath;
};

enum class CommandLineResult { Ok, WrongArgumentCount, NotANumber };

// args excludes the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, TCommandLine& out);

}  // namespace rendo
