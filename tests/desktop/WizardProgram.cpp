/*
 * Runs the wizard executable as a child process for desktop tests and steers it from the keyboard.
 * The constructor prepares the folders under the common data folder. Start forks and execs the
 * program with environment variables that point at those folders, and sends its output to
 * wizard.log. LogOn and OpenSelectionAt find windows by title and send keystrokes to them, after
 * which Wait or End collects the exit status. pid_ and reaped_ are shared by these steps, so the
 * destructor kills and reaps only a started child that was not yet collected. RunBatch runs the
 * batch program through a shell with the same environment.
 */
#include "desktop/WizardProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "desktop/Desktop.h"
#include "support/ChildWait.h"
#include "support/TestSupport.h"

namespace rendo::desktop {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

WizardProgram::WizardProgram(fs::path common) : common_(std::move(common)) {
    fs::create_directories(docs());
    fs::create_directories(common_ / "run");
    // This folder becomes the child's XDG_RUNTIME_DIR, and only its owner may read, write or enter
    // it.
    fs::permissions(common_ / "run", fs::perms::owner_all);
}

WizardProgram::~WizardProgram() {
    // A child that Wait or End already collected is left alone, so its pid is never signalled a
    // second time.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void WizardProgram::Start() {
    const std::string program = std::string(RENDO_BIN_DIR) + "/orvane-rendo";
    const std::vector<std::string> env{"ORVANE_COMMON_APPDATA=" + common_.string(),
                                       "ORVANE_DOCUMENTS=" + docs().string(),
                                       "ORVANE_REGISTRY=" + (common_ / "registry.ini").string(),
                                       "XDG_RUNTIME_DIR=" + (common_ / "run").string()};
    // The log path is built before the fork, so the child only has to use its c_str.
    const std::string log = (common_ / "wizard.log").string();
    // In the parent, pid_ is either the child's pid or -1 when fork fails; at -1, Wait and End
    // return -1000 and the destructor does nothing.
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child's stdout and stderr go to wizard.log, which each Start truncates, and stdin
        // reads from /dev/null so the program can never wait on terminal input.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        // The variables are added to the inherited environment and stay valid until exec replaces
        // the child's image. If exec fails, _exit(127) keeps the child from returning into test
        // code, and Wait sees 127.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

bool WizardProgram::LogOn(const std::string& code, const std::string& password) {
    const Window box = WaitForWindow("^ログイン");
    if (!box) return false;
    // With --sync, xdotool waits until the window is really active, so the typed keys cannot land
    // in another window.
    X("xdotool windowactivate --sync " + std::to_string(box));
    Type(code);
    // Tab moves the focus from the code field to the password field.
    Keys("Tab");
    Type(password);
    // Enter in the password field goes to OK; Enter there logs on.
    Keys("Return Return");
    return true;
}

bool WizardProgram::OpenSelectionAt(const std::string& code) {
    const Window wizard = WaitForWindow("Calvex");
    if (!wizard) return false;
    X("xdotool windowactivate --sync " + std::to_string(wizard));
    Keys("alt+n");  // page 2, the focus on "データ選択を開く"
    // Space presses the button that alt+n left focused.
    Keys("space");
    const Window selection = WaitForWindow("^データ選択");
    if (!selection) return false;
    X("xdotool windowactivate --sync " + std::to_string(selection));
    Type(code);
    // The typed code finds its row once the typing pauses.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return true;
}

int WizardProgram::Wait(std::chrono::seconds limit) {
    // -1000 also covers a program that was never started or was already collected.
    if (pid_ <= 0 || reaped_) return -1000;
    return test::WaitForChild(pid_, limit, reaped_);
}

int WizardProgram::End() {
    if (pid_ <= 0 || reaped_) return -1000;
    ::kill(pid_, SIGTERM);
    // End uses the default limit of 60 seconds.
    return Wait();
}

std::string WizardProgram::Log() const {
    const fs::path log = common_ / "wizard.log";
    // An empty string comes back when the program never ran far enough to create the log.
    return fs::exists(log) ? test::ReadFileBytes(log) : std::string();
}

int RunBatch(const fs::path& common, const std::string& password, const std::string& args,
             std::string& output) {
    // The command goes through a shell, with the same folders as WizardProgram and the password in
    // ORVANE_PASSWORD. args is appended unquoted, so the shell splits it into words.
    return test::RunCommand(
        "ORVANE_COMMON_APPDATA=" + common.string() + " ORVANE_DOCUMENTS=" +
            (common / "docs").string() + " ORVANE_REGISTRY=" + (common / "registry.ini").string() +
            " XDG_RUNTIME_DIR=" + (common / "run").string() + " ORVANE_PASSWORD=" + password + " " +
            RENDO_BIN_DIR + "/orvane-rendo-batch " + args + " 2>&1 </dev/null",
        output);
}

}  // namespace rendo::desktop
