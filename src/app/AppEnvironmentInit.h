#pragma once

#include <string>

namespace rendo {

// Fills AppEnvironment() at start-up: folders, the settings file and its LOCAL
// section, stand-alone mode. On failure returns false and sets message to the
// text to show (UTF-8, with the application name filled in).
bool InitAppEnvironment(const std::string& programFilePath, std::string& message);

}  // namespace rendo
