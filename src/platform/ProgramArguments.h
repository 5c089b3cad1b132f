// The command line's arguments after the program's name, as UTF-8. (On
// Windows main's argv is in the ANSI code page; the wide command line is
// read instead.)
#pragma once

#include <string>
#include <vector>

namespace rendo::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace rendo::platform
