// orvane-rendo-batch: the link run without the wizard.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramStart.h"
#include "cli/BatchOptions.h"
#include "cli/BatchRoad.h"
#include "db/FbClient.h"
#include "db/FbWatchdog.h"
#include "platform/CancelSignals.h"
#include "platform/HiddenInput.h"
#include "platform/ProgramArguments.h"
#include "platform/SpecialFolders.h"

namespace {

// ORVANE_PASSWORD, else a prompt on the terminal without echo.
std::string ReadPassword() {
    if (const char* p = std::getenv("ORVANE_PASSWORD")) return p;
    std::fprintf(stderr, "Password: ");
    std::fflush(stderr);
    return rendo::platform::ReadHiddenLine();
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything starts a thread: the signals then reach only the
    // watcher, and the road looks at the request between its steps. A wait
    // for the server ends at once, so that the road gets there.
    rendo::platform::InstallCancelSignals(rendo::CancelFbWaits, 1);
    try {
        const std::vector<std::string> args = rendo::platform::ProgramArguments(argc, argv);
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
        rendo::fb::RequireClient();
        return rendo::RunBatch(rendo::platform::ProgramFilePath(), options, ReadPassword);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-rendo-batch: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "orvane-rendo-batch: unknown exception\n");
    }
    return 2;
}
