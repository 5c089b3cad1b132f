// A secret typed at the console: a line of standard input, not echoed when
// the input is a terminal (then a line break goes to standard error after
// it, where the echo would have ended the line).
#pragma once

#include <string>

namespace rendo::platform {

std::string ReadHiddenLine();

}  // namespace rendo::platform
