// What a program does before it sets anything up: print its version, or,
// for the wizard, refuse to start where there is no display to show it on.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rendo {

enum class EarlyStart { Run, Version, NoDisplay };

// Reads an environment variable; nullptr when it is not set.
using EnvReader = std::function<const char*(const char*)>;

// "--version" as the only argument asks for the version. The wizard needs
// a display: DISPLAY or WAYLAND_DISPLAY, unless QT_QPA_PLATFORM names a
// platform that draws without one (offscreen, vnc, ...) or Qt's -platform
// option chooses one.
EarlyStart CheckEarlyStart(const std::vector<std::string>& args, bool needsDisplay,
                           const EnvReader& env);

// "<program> <version>".
std::string VersionLine(const std::string& program);

// The wizard's one line when there is no display (UTF-8).
const char* NoDisplayLine();

}  // namespace rendo
