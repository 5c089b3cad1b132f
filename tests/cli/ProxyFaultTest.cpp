// The batch program in client/server mode with the link to the server lost
// at each point of a run in turn: every run ends in time, either failing
// with the old link file as it was or succeeding with the whole file (when
// the link went after the export had read what it needs), and leaves
// nothing behind on the server that the operator's next run does not clear.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "db/DataInfomationFile.h"
#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "support/DemoBooks.h"
#include "support/FaultProxy.h"
#include "support/LocalServer.h"
#include "support/TestSupport.h"

extern char** environ;

namespace rendo::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const FbLogin kDbLogin{"MARDEL", "tolvin"};
// Far beyond a run (well under a second); a run still going then hangs.
constexpr auto kRunLimit = std::chrono::seconds(60);
// Every cut point up to here, then every kStride-th: short enough to keep
// the sweep near a minute, and shorter than a connection's life (logon
// handshake, request, detach), so that each is cut somewhere.
constexpr int kEveryPointUpTo = 48;
constexpr int kStride = 7;

struct RunResult {
    int status = -1;  // exit status; -1 when killed or ended by a signal
    bool timedOut = false;
    std::string output;  // standard output and standard error
};

// Runs the program with extra environment entries, killing it at the limit.
// started, when given, is told the program's process id.
RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::function<void(pid_t)>& started = nullptr) {
    const std::string program = std::string(RENDO_BIN_DIR) + "/orvane-rendo-batch";
    // The inherited environment, with the given entries in place of its own.
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : env) replaced = replaced || own.rfind(name, 0) == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    RunResult r;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (started) started(pid);
    const auto deadline = Clock::now() + kRunLimit;
    char buf[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        r.output.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!r.timedOut && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

class ProxyFaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ServerAnswers()) return;
        std::error_code ec;
        std::string tmpl = std::string(kServerDataRoot) + "/rendo-proxy-XXXXXX";
        if (!fs::is_directory(kServerDataRoot, ec) || !::mkdtemp(tmpl.data())) return;
        root_ = new fs::path(tmpl);
        // The server's user must reach the books below it.
        fs::permissions(*root_, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        try {
            test::CopyDemoBooks(*root_);
            booksMade_ = true;
        } catch (const std::exception& e) {
            test::WriteFileBytes(*root_ / "books.log", e.what());
        }
        fs::create_directories(*root_ / "docs");
        fs::create_directories(*root_ / "run");
    }
    static void TearDownTestSuite() {
        if (!root_) return;
        std::error_code ec;
        fs::remove_all(*root_, ec);
        delete root_;
        root_ = nullptr;
    }

    void SetUp() override {
        std::string problem;
        if (!ServerAnswers())
            problem = "no database server on port 3050 (bash scripts/fbserver.sh start)";
        else if (!root_)
            problem = std::string("cannot make a folder in ") + kServerDataRoot;
        if (!problem.empty()) RENDO_SKIP_OR_FAIL_IN_CI(problem, "");
        ASSERT_TRUE(booksMade_) << ReadFileBytes(*root_ / "books.log");
    }

    static fs::path DataRoot() { return *root_ / "norvel/vadadorozor"; }
    static fs::path SystemFolder() { return DataRoot() / "data"; }
    static fs::path Docs() { return *root_ / "docs"; }

    // Points the settings file's server section at host.
    static void UseServerHost(const std::string& host) {
        const fs::path file = DataRoot() / "qxzaimu.ini";
        std::string bytes = ReadFileBytes(file);
        const size_t section = bytes.find("[SERVER]\r\n");
        ASSERT_NE(section, std::string::npos);
        std::string tail = bytes.substr(section);
        tail = std::regex_replace(tail, std::regex("HOSTNAME=[^\r]*"), "HOSTNAME=" + host,
                                  std::regex_constants::format_first_only);
        tail = std::regex_replace(tail, std::regex("SYSDIR=[^\r]*"),
                                  "SYSDIR=" + SystemFolder().string(),
                                  std::regex_constants::format_first_only);
        WriteFileBytes(file, bytes.substr(0, section) + tail);
    }

    static RunResult Run(const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {},
                         const std::function<void(pid_t)>& started = nullptr) {
        std::vector<std::string> all{"--server", "--operator", "10"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::string> env{
            "ORVANE_COMMON_APPDATA=" + root_->string(), "ORVANE_DOCUMENTS=" + Docs().string(),
            "ORVANE_REGISTRY=" + root_->string() + "/registry.ini",
            "XDG_RUNTIME_DIR=" + (*root_ / "run").string(), "ORVANE_PASSWORD=Kanri10"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return RunProgram(all, env, started);
    }

    static std::vector<std::string> LinkRun(const fs::path& out) {
        return {"--data", (SystemFolder() / "0001").string(), "--out", out.string()};
    }

    // A whole run through the relay: how many packets it takes (0 when it
    // failed, which is a failure of the test).
    static int PacketsOfAWholeRun(const fs::path& out) {
        FaultProxy proxy(kServerPort);
        UseServerHost("localhost/" + std::to_string(proxy.port()));
        const RunResult r = Run(LinkRun(out));
        UseServerHost("localhost");
        EXPECT_EQ(r.status, 0) << r.output;
        return r.status == 0 ? proxy.packets() : 0;
    }

    // What a run may leave on the server: logon rows, and data sets locked
    // in the data list.
    static std::int64_t ServerLeftovers() {
        FbAttachment db;
        db.Open("localhost:" + (SystemFolder() / "qxaccdef.fdb").string(), kDbLogin);
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr,
                       "SELECT (SELECT COUNT(*) FROM LOGONUSERLIST) + "
                       "(SELECT COUNT(*) FROM DATALIST WHERE DATALOCK <> 0) FROM RDB$DATABASE");
        st.Execute();
        std::int64_t n = st.Fetch() ? st.getInt64(0) : -1;
        tr.Commit();
        db.Close();
        return n;
    }

    // Data sets whose information file is missing or not free.
    static std::vector<std::string> DataSetsNotFree() {
        std::vector<std::string> busy;
        for (const auto& entry : fs::recursive_directory_iterator(SystemFolder())) {
            if (entry.path().filename() != "qxacc.ini") continue;
            TDataInfomationRec info;
            if (!LoadDataInfoFile(entry.path().string(), info) || info.status != 1)
                busy.push_back(entry.path().parent_path().string());
        }
        std::sort(busy.begin(), busy.end());
        return busy;
    }

    static fs::path* root_;
    static bool booksMade_;
};

fs::path* ProxyFaultTest::root_ = nullptr;
bool ProxyFaultTest::booksMade_ = false;

// The cut points of a run of total packets, the last one included.
std::vector<int> CutPoints(int total) {
    std::vector<int> points;
    for (int n = 1; n < total; n += n < kEveryPointUpTo ? 1 : kStride) points.push_back(n);
    points.push_back(total);
    return points;
}

TEST_F(ProxyFaultTest, ALinkLostAnywhereEndsTheRunCleanly) {
    const fs::path out = Docs() / "link.xml";
    const std::string oldLink = "<?xml version=\"1.0\"?>\r\n<REPORT>old</REPORT>\r\n";

    // A whole run through the relay, and the link file it writes (the same
    // on every run of the same books).
    const int total = PacketsOfAWholeRun(out);
    ASSERT_GT(total, 0);
    ASSERT_EQ(ServerLeftovers(), 0);
    const std::string link = ReadFileBytes(out);
    // The books' own busy data sets (one is left in use on purpose) stay so.
    const std::vector<std::string> busyBefore = DataSetsNotFree();

    for (const int cutAt : CutPoints(total)) {
        SCOPED_TRACE("link lost at client packet " + std::to_string(cutAt) + " of about " +
                     std::to_string(total));
        // Every other run has a link file from before.
        const bool hadOld = cutAt % 2 == 0;
        fs::remove(out);
        if (hadOld) WriteFileBytes(out, oldLink);
        // The program writes nothing while it waits for the server.
        auto written = [&] {
            std::error_code ec;
            return fs::exists(out, ec) && (!hadOld || ReadFileBytes(out) != oldLink);
        };

        RunResult r;
        bool cut = false;
        std::atomic<bool> writtenBeforeCut{false};
        {
            FaultProxy proxy(kServerPort, cutAt, [&](int n) {
                if (n == cutAt) writtenBeforeCut = written();
            });
            UseServerHost("localhost/" + std::to_string(proxy.port()));
            r = Run(LinkRun(out));
            ASSERT_FALSE(r.timedOut) << "the run hung\n" << r.output;
            // A run may take a few packets fewer than the counted one.
            cut = proxy.cut();
        }
        UseServerHost("localhost");

        // Success only with the whole link file (a cut may spare the reads
        // the export needs), failure only with the old file as it was.
        if (r.status == 0) {
            EXPECT_TRUE(ReadFileBytes(out) == link) << "not the link file of a whole run";
            // A run that said the program ends does not end well.
            EXPECT_EQ(r.output.find("アプリケーションの終了処理に入ります"), std::string::npos)
                << r.output;
        } else {
            EXPECT_EQ(r.status, 2) << r.output;
            EXPECT_FALSE(writtenBeforeCut) << "failed after writing the link file";
            if (hadOld) {
                EXPECT_TRUE(ReadFileBytes(out) == oldLink) << "the old link file was changed";
            } else {
                EXPECT_FALSE(fs::exists(out));
            }
        }
        if (!cut) {
            EXPECT_EQ(r.status, 0) << r.output;
        }
        EXPECT_EQ(DataSetsNotFree(), busyBefore);

        // What the lost run could not take back, the operator's next run
        // clears: its logon renews the logon row this computer left.
        if (ServerLeftovers() != 0) {
            const RunResult next = Run({"--list"});
            EXPECT_EQ(next.status, 0) << next.output;
            EXPECT_EQ(ServerLeftovers(), 0) << r.output;
        }
        if (HasFailure()) return;
    }

    // The books are as they were: a run straight to the server writes the
    // same file.
    fs::remove(out);
    const RunResult again = Run(LinkRun(out));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(ReadFileBytes(out) == link) << "not the link file of the first run";
    EXPECT_EQ(ServerLeftovers(), 0);
}

}  // namespace
}  // namespace rendo::test

namespace rendo::test {
namespace {

using Seconds = std::chrono::duration<double>;

// A server that stops answering in the middle of a run (the relay keeps the
// connections open and passes nothing): the run ends by its wait limit as
// failed, or, on a signal, within seconds as cancelled; its closing sequence
// is tried under a limit of its own, and succeeds when the server answers
// again by then.
TEST_F(ProxyFaultTest, AServerThatStopsAnsweringHoldsTheRunNoLonger) {
    const fs::path out = Docs() / "stall.xml";
    const int total = PacketsOfAWholeRun(out);
    ASSERT_GT(total, 0);
    ASSERT_EQ(ServerLeftovers(), 0);
    const std::vector<std::string> busyBefore = DataSetsNotFree();

    constexpr int kLimit = 4;         // ORVANE_DB_WAIT_SECONDS where a case sets it
    constexpr int kClosingLimit = 3;  // ORVANE_DB_CLOSE_WAIT_SECONDS
    struct Case {
        const char* what;
        // Of the chunks of a whole run (0: the first); how packets gather into
        // chunks varies from run to run, so no case stalls near the end.
        int stallAtPercent;
        bool limited;       // the wait limit set, else the default (minutes)
        int signalAfterMs;  // after the stall began; -1: none
        bool resumeAtSignal;
        int status;
        bool givenBack;  // the closing sequence reached the server
    };
    const Case cases[] = {
        {"stalled at the first packet, limit", 0, true, -1, false, 2, false},
        {"stalled mid-run, limit", 50, true, -1, false, 2, false},
        {"stalled mid-run, signal", 50, false, 1000, false, 1, false},
        {"stalled early, signal", 25, false, 1000, false, 1, false},
        {"stalled mid-run, signal, server back", 50, false, 1000, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(out);
        const int stallAt = std::max(1, total * c.stallAtPercent / 100);
        std::atomic<pid_t> pid{0};
        std::atomic<bool> stalled{false};
        Clock::time_point stalledAt{}, signalledAt{};
        std::vector<std::string> env{"ORVANE_DB_CLOSE_WAIT_SECONDS=" +
                                     std::to_string(kClosingLimit)};
        if (c.limited) env.push_back("ORVANE_DB_WAIT_SECONDS=" + std::to_string(kLimit));

        RunResult r;
        Clock::time_point began, ended;
        {
            FaultProxy* relay = nullptr;
            FaultProxy proxy(kServerPort, 0, [&](int n) {
                if (n != stallAt) return;
                relay->Stall();
                stalledAt = Clock::now();
                stalled = true;
            });
            relay = &proxy;
            UseServerHost("localhost/" + std::to_string(proxy.port()));
            began = Clock::now();
            std::thread signaller;
            if (c.signalAfterMs >= 0) {
                signaller = std::thread([&] {
                    while (!stalled && Clock::now() - began < kRunLimit)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    if (!stalled) return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.signalAfterMs));
                    if (c.resumeAtSignal) proxy.Resume();
                    signalledAt = Clock::now();
                    ::kill(pid.load(), SIGTERM);
                });
            }
            r = Run(LinkRun(out), env, [&](pid_t p) { pid = p; });
            ended = Clock::now();
            if (signaller.joinable()) signaller.join();
        }
        UseServerHost("localhost");
        ASSERT_TRUE(stalled) << "the run took fewer packets\n" << r.output;
        ASSERT_FALSE(r.timedOut) << "the run hung\n" << r.output;
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_FALSE(fs::exists(out));

        const double whole = Seconds(ended - began).count();
        const double afterStall = Seconds(ended - stalledAt).count();
        std::string figures = "run " + std::to_string(whole) + " s, " + std::to_string(afterStall) +
                              " s after the stall";
        if (c.signalAfterMs >= 0) {
            const double afterSignal = Seconds(ended - signalledAt).count();
            figures += ", " + std::to_string(afterSignal) + " s after the signal";
            EXPECT_LT(afterSignal, kClosingLimit + 3.0) << figures;
        } else {
            // The wait that stalled, then the closing sequence's share.
            EXPECT_LT(afterStall, kLimit + kClosingLimit + 4.0) << figures;
        }
        std::printf("[ figures  ] %s: %s\n", c.what, figures.c_str());

        if (c.givenBack) {
            EXPECT_EQ(ServerLeftovers(), 0) << r.output;
        }
        EXPECT_EQ(DataSetsNotFree(), busyBefore);
        // What the run could not give back, the operator's next run clears.
        if (ServerLeftovers() != 0) {
            const RunResult next = Run({"--list"});
            EXPECT_EQ(next.status, 0) << next.output;
            EXPECT_EQ(ServerLeftovers(), 0);
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace rendo::test
