/*
 * Reads the arguments from the wide command line and converts each one to UTF-8. It falls back to
 * argv when the command line cannot be split.
 */
#include "platform/ProgramArguments.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/Win32Support.h"

namespace rendo::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    // Index 0 is the program's name and is skipped, as it is in the fallback.
    for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

}  // namespace rendo::platform
