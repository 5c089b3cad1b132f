/*
 * Throws std::invalid_argument for names that are empty, "." or "..", or that contain a slash,
 * backslash or NUL.
 */
#include "platform/NamedMutex.h"

#include <stdexcept>
#include <string>

namespace rendo::platform {

void CheckMutexName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("invalid mutex name: " + std::string(name));
}

}  // namespace rendo::platform
