// orvane-rendo-batch: the link run without the wizard.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramStart.h"
#include "cli/BatchOptions.h"
#include "cli/BatchRoad.h"
#include "db/FbWatchdog.h"
#include "platform/CancelSignals.h"
#include "platform/SpecialFolders.h"

namespace {

// ORVANE_PASSWORD, else a prompt on the terminal without echo.
std::string ReadPassword() {
    if (const char* p = std::getenv("ORVANE_PASSWORD")) return p;
    std::fprintf(stderr, "Password: ");
    std::fflush(stderr);
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything starts a thread: the signals then reach only the
    // watcher, and the road looks at the request between its steps. A wait
    // for the server ends at once, so that the road gets there.
    rendo::platform::InstallCancelSignals(rendo::CancelFbWaits, 1);
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (rendo::CheckEarlyStart(args, false, std::getenv) == rendo::EarlyStart::Version) {
            std::puts(rendo::VersionLine("orvane-rendo-batch").c_str());
            return 0;
        }
        rendo::TBatchOptions options;
        std::string error;
        if (!rendo::ParseBatchOptions(args, options, error)) {
            std::fprintf(stderr, "orvane-rendo-batch: %s\n\n%s", error.c_str(),
                         rendo::BatchUsage());
            return 2;
        }
        if (options.help) {
            std::fputs(rendo::BatchUsage(), stdout);
            return 0;
        }
        return rendo::RunBatch(rendo::platform::ProgramFilePath(), options, ReadPassword);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-rendo-batch: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "orvane-rendo-batch: unknown exception\n");
    }
    return 2;
}
