// The life of the process around the wizard window, without the window: the
// single-instance guard, the product information, the command line, the
// exporter and its version check, the environment, and the closing report to
// a parent program. The Qt window, the batch program and the tests drive it
// the same way; every message goes through ShowMessage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace rendo {

namespace platform {
class NamedMutex;
}
class TComDataExport;

class StartupController {
public:
    explicit StartupController(std::string programFilePath);
    ~StartupController();

    // Refuses a second start while the accounting product, its tools or this
    // program run; otherwise takes this program's lock for the process's life.
    bool AcquireInstance();
    // The window's creation: command line, product information, exporter,
    // version check. False means: end the process (the message was shown).
    bool CreateState(const std::vector<std::string>& args);
    // The same with the command line already taken apart (the batch program
    // has its own options and must not join a path into one argument).
    bool CreateStateFrom(const TCommandLine& cmd);
    // Fills the environment. False means: end the process (message shown).
    bool InitEnvironment();
    // Frees the exporter (which saves its memory file) and reports the exit
    // code (0 created, 1 cancelled, 2 failed) to the parent program when
    // there is one. Runs once.
    void Finish(int exitCode);

    TComDataExport* exporter() const { return exporter_.get(); }
    const TCommandLine& commandLine() const { return cmd_; }
    const std::string& documentsFolder() const { return documentsFolder_; }

private:
    std::string programFilePath_;
    std::unique_ptr<platform::NamedMutex> mutex_;
    std::unique_ptr<TComDataExport> exporter_;
    TCommandLine cmd_;
    std::string documentsFolder_;
    bool finished_ = false;
};

}  // namespace rendo
