// The wizard program itself on a display of its own (Xvfb), driven from the
// keyboard with xdotool, ended from outside: by a signal over a box over the
// logon box, and by its display going away with a data set open. Each time
// the program ends as cancelled through its closing sequence: the data set
// free again and nobody logged on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/DataInfomationFile.h"
#include "support/ChildWait.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The display number Xvfb writes on -displayfd, or empty after 20 s.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A process of ours, killed at the end if still there.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& output, int keepFd = -1) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            (void)keepFd;
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    ~Process() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The exit status, -signal, or -1000 when it did not end in time.
    int Wait(std::chrono::seconds limit) { return test::WaitForChild(pid_, limit, reaped_); }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class WizardEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool"))
            RENDO_SKIP_OR_FAIL_IN_CI("needs Xvfb and xdotool", " (apt-get install xvfb xdotool)");
        test::CopyDemoBooks(root_.path());
        fs::create_directories(root_.path() / "docs");
        fs::create_directories(root_.path() / "run");
        // Xvfb takes a free display itself and names it once it answers: a
        // number chosen here could be another test's, started at the same time.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, root_.path() / "xvfb.log");
        ::close(fds[1]);
        display_ = ":" + ReadDisplayNumber(fds[0]);
        ::close(fds[0]);
        ASSERT_NE(display_, ":") << "Xvfb named no display\n"
                                 << test::ReadFileBytes(root_.path() / "xvfb.log");
        for (int i = 0; i < 250 && !Xdo("getmouselocation"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(Xdo("getmouselocation")) << "no display " << display_;
    }

    fs::path data(const std::string& slot) const {
        return root_.path() / "norvel/vadadorozor/data" / slot;
    }

    bool Xdo(const std::string& args) const {
        const std::string cmd =
            "DISPLAY=" + display_ + " timeout 20 xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    void Keys(const std::string& keys) const {
        Xdo("key --delay 80 " + keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Type(const std::string& text) const {
        Xdo("type --delay 80 '" + text + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    std::unique_ptr<Process> StartWizard() {
        return std::make_unique<Process>(
            std::vector<std::string>{std::string(RENDO_BIN_DIR) + "/orvane-rendo"},
            std::vector<std::string>{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                                     "ORVANE_COMMON_APPDATA=" + root_.str(),
                                     "ORVANE_DOCUMENTS=" + (root_.path() / "docs").string(),
                                     "ORVANE_REGISTRY=" + root_.str() + "/registry.ini",
                                     "XDG_RUNTIME_DIR=" + (root_.path() / "run").string()},
            root_.path() / "wizard.log");
    }

    // Operator 10 with the password, in the logon box once it shows.
    void LogOn(const std::string& password) {
        ASSERT_TRUE(Xdo("search --sync --onlyvisible --name 'ログイン'")) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Type("10");
        Keys("Tab");
        Type(password);
        Keys("Return Return");
    }

    std::string Log() const { return test::ReadFileBytes(root_.path() / "wizard.log"); }

    long long LoggedOn() const {
        const fs::path script = root_.path() / "count.sql";
        test::WriteFileBytes(script, "SET HEADING OFF;\nSELECT COUNT(*) FROM LOGONUSERLIST;\n");
        std::string out;
        test::RunCommand("isql-fb -q -user SYSDBA -i " + script.string() + " " +
                             (data("") / "qxaccdef.fdb").string() + " 2>&1",
                         out);
        return std::stoll(out.substr(out.find_first_not_of(" \n")));
    }

    // The data set the wizard took, once it took one; before: States() then.
    std::string SlotTaken(const std::string& before, std::chrono::seconds limit) const {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            for (const auto& entry : fs::directory_iterator(data(""))) {
                TDataInfomationRec rec;
                const fs::path ini = entry.path() / "qxacc.ini";
                const std::string slot = entry.path().filename().string();
                if (fs::exists(ini) && LoadDataInfoFile(ini.string(), rec) &&
                    rec.status == kDataStatusInUse &&
                    before.find(" " + slot + "=2 ") == std::string::npos)
                    return slot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // " slot=state " for every data set.
    std::string States() const {
        std::string s = " ";
        for (const auto& entry : fs::directory_iterator(data(""))) {
            TDataInfomationRec rec;
            const fs::path ini = entry.path() / "qxacc.ini";
            if (fs::exists(ini) && LoadDataInfoFile(ini.string(), rec))
                s += entry.path().filename().string() + "=" + std::to_string(rec.status) + " ";
        }
        return s;
    }

    test::TempDir root_;
    std::string display_;
    std::unique_ptr<Process> xvfb_;
};

// A signal while the wrong password's box stands over the logon box: the
// first signal ends both loops and the program.
TEST_F(WizardEndTest, ASignalOverTheLogonBoxEndsTheProgram) {
    auto wizard = StartWizard();
    LogOn("wrong-password");
    ASSERT_TRUE(Xdo("search --sync --onlyvisible --name '^(エラー|警告|情報)'")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = Clock::now();
    ::kill(wizard->pid(), SIGTERM);
    EXPECT_EQ(wizard->Wait(std::chrono::seconds(15)), 1) << Log();
    const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
    std::printf("[ figures  ] ended %.2f s after the signal\n", seconds);
    EXPECT_EQ(LoggedOn(), 0);
}

// The display goes away (a desktop logout, a dropped remote session) while
// the wizard holds a data set: the data set is given back and the operator
// logged off before the program ends.
TEST_F(WizardEndTest, ALostDisplayStillRunsTheClosingSequence) {
    const std::string states = States();
    auto wizard = StartWizard();
    LogOn("Kanri10");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // No window manager gives the window the keys back after the logon box.
    ASSERT_TRUE(Xdo("search --onlyvisible --name 'Calvex' windowfocus --sync %1")) << Log();
    Keys("alt+n");  // page 2
    Keys("space");  // データ選択を開く
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Keys("Return");  // the data set the selection offers first
    const std::string slot = SlotTaken(states, std::chrono::seconds(20));
    ASSERT_FALSE(slot.empty()) << "no data set opened\n" << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    ::kill(xvfb_->pid(), SIGTERM);
    const int status = wizard->Wait(std::chrono::seconds(30));
    EXPECT_EQ(status, 1) << Log();
    EXPECT_NE(Log().find("X11 connection broke"), std::string::npos) << Log();
    TDataInfomationRec rec;
    ASSERT_TRUE(LoadDataInfoFile((data(slot) / "qxacc.ini").string(), rec));
    EXPECT_EQ(rec.status, kDataStatusFree) << slot << " before: " << states;
    EXPECT_EQ(LoggedOn(), 0) << Log();
}

}  // namespace
}  // namespace rendo
