/*
 * Decides before any setup whether a program runs, prints its version or refuses to start without
 * a display. The environment is read through the EnvReader passed in, not directly. The version
 * line and the no-display message are also built here.
 */
#include "app/ProgramStart.h"

#include "env/BuildInfo.h"

namespace rendo {
namespace {

// A variable set to an empty string counts as unset.
bool Set(const EnvReader& env, const char* name) {
    const char* v = env(name);
    return v && *v;
}

// Qt's platforms that need a display server: X11 and Wayland, with or
// without options ("xcb:...", "wayland-egl").
bool NeedsDisplayServer(const std::string& platform) {
    // An unset or empty platform lets Qt pick its default, which is treated as needing a display.
    // rfind(..., 0) == 0 is a prefix test, so "xcb:foo" needs a display and "offscreen" does not.
    return platform.empty() || platform.rfind("xcb", 0) == 0 || platform.rfind("wayland", 0) == 0;
}

}  // namespace

EarlyStart CheckEarlyStart(const std::vector<std::string>& args, bool needsDisplay,
                           const EnvReader& env) {
    // The version is printed only when "--version" is the sole argument; "--version x" goes on to
    // run.
    if (args.size() == 1 && args[0] == "--version") return EarlyStart::Version;
    // Callers that need no display never get NoDisplay.
    if (!needsDisplay) return EarlyStart::Run;
    for (const std::string& a : args)
        if (a == "-platform" || a == "--platform") return EarlyStart::Run;  // Qt's own choice
    const char* platform = env("QT_QPA_PLATFORM");
    if (!NeedsDisplayServer(platform ? platform : "")) return EarlyStart::Run;
    // Either variable, if set and non-empty, is enough.
    if (Set(env, "DISPLAY") || Set(env, "WAYLAND_DISPLAY")) return EarlyStart::Run;
    return EarlyStart::NoDisplay;
}

std::string VersionLine(const std::string& program) {
    return program + " " + build::kVersion;
}

const char* NoDisplayLine() {
    return "orvane-rendo: 画面がありません。デスクトップで起動するか、orvane-rendo-batch "
           "を使ってください (no display: start it in a desktop session, or use "
           "orvane-rendo-batch)";
}

}  // namespace rendo
