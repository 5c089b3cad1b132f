// The wizard program itself on the desktop, over an installation of the demo
// books of its own, driven from the keyboard as an operator drives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rendo::desktop {

class WizardProgram {
public:
    // common: the common application-data folder that holds the books.
    explicit WizardProgram(std::filesystem::path common);
    ~WizardProgram();
    WizardProgram(const WizardProgram&) = delete;
    WizardProgram& operator=(const WizardProgram&) = delete;

    void Start();
    // The operator's code and password typed into the logon box once it
    // shows; false when no logon box came.
    bool LogOn(const std::string& code, const std::string& password);
    // Page 2's data selection opened, the data set whose code starts with
    // code found by typing it; Enter is left to the caller. False when no
    // selection came.
    bool OpenSelectionAt(const std::string& code);

    // The exit status, -signal, or -1000 when it did not end in time.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60));
    // Ends the run as a signal does (cancelled) and waits for the end.
    int End();

    std::string Log() const;
    std::filesystem::path docs() const { return common_ / "docs"; }
    std::filesystem::path data(const std::string& slot) const {
        return common_ / "norvel/vadadorozor/data" / slot;
    }

private:
    std::filesystem::path common_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// The batch program on the same books with the same choices; its exit
// status, and what it said in output.
int RunBatch(const std::filesystem::path& common, const std::string& password,
             const std::string& args, std::string& output);

}  // namespace rendo::desktop
