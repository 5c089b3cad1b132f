// The batch program against what a careless or hostile caller, a damaged
// data set or an interrupt can do: nothing of the books is ever written
// over, no run reports success after an error, and every way out gives the
// data set back and logs the operator off.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/BatchFixture.h"
#include "db/DataInfomationFile.h"
#include "support/ChildWait.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

class BatchFaultsTest : public BatchRoadTest {
protected:
    static fs::path dataRoot() { return root_->path() / "norvel/vadadorozor"; }
    static fs::path info(const std::string& slot) { return fs::path(data(slot)) / "qxacc.ini"; }

    static TDataInfomationRec ReadInfo(const std::string& slot) {
        TDataInfomationRec rec;
        EXPECT_TRUE(LoadDataInfoFile(info(slot).string(), rec)) << slot;
        return rec;
    }

    // One number from the demo system database.
    static long long SystemCount(const std::string& select) {
        const fs::path script = root_->path() / "count.sql";
        WriteFileBytes(script, "SET HEADING OFF;\n" + select + ";\n");
        const std::string cmd = "isql-fb -q -user SYSDBA -i " + script.string() + " " +
                                (dataRoot() / "data/qxaccdef.fdb").string() + " 2>&1";
        std::string out;
        test::RunCommand(cmd, out);
        return std::stoll(out.substr(out.find_first_not_of(" \n")));
    }

    // What every way out must leave: the data sets free and nobody logged on.
    static void ExpectBooksGivenBack(const std::string& what) {
        for (const char* slot : {"0001", "0002"})
            EXPECT_EQ(ReadInfo(slot).status, kDataStatusFree) << what << " " << slot;
        EXPECT_EQ(SystemCount("SELECT COUNT(*) FROM LOGONUSERLIST"), 0) << what;
    }

    std::string RunArgs(const std::string& slot) const {
        return "--operator 10 --data " + data(slot);
    }
};

// What is at a path; a file that became a link file says so. (The books'
// databases themselves change on every opening, so their bytes are not it.)
std::string TypeOf(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISREG(st.st_mode)) return ReadFileBytes(p).rfind("<?xml", 0) == 0 ? "link file" : "file";
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "device";
    return "other";
}

TEST_F(BatchFaultsTest, TheBooksAndSpecialFilesAreNeverALinkFile) {
    const fs::path out = root_->path() / "out";
    fs::create_directories(out);
    ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dataRoot() / "data/0001/qxacc.fdb", out / "innocent.xml");
    fs::create_symlink(dataRoot() / "data", out / "datalink");
    // An area of the shared drive that no list holds yet, and a data set
    // copied where no list knows it.
    const fs::path newArea = root_->path() / "norvel/share/vadadorozor/sv0099";
    fs::create_directories(newArea);
    fs::create_directories(root_->path() / "stray");
    fs::copy_file(dataRoot() / "data/0002/qxacc.fdb", root_->path() / "stray/qxacc.fdb");

    struct Case {
        const char* what;
        fs::path target;
        const char* message;
    };
    const char* kBooks = "財務データのフォルダには中間ファイルを作成できません。";
    const char* kNotFile = "指定された中間ファイルはファイルではありません。";
    const Case cases[] = {
        {"data-set database", dataRoot() / "data/0001/qxacc.fdb", kBooks},
        {"another data set's information", dataRoot() / "data/0002/qxacc.ini", kBooks},
        {"system database", dataRoot() / "data/qxaccdef.fdb", kBooks},
        {"settings file", dataRoot() / "qxzaimu.ini", kBooks},
        {"path with ..", out / ".." / "norvel/vadadorozor/data/0001/qxacc.ini", kBooks},
        {"symlink into the data root", out / "innocent.xml", kBooks},
        {"through a linked folder", out / "datalink" / "new.xml", kBooks},
        {"an area of the shared drive", newArea / "new.xml", kBooks},
        {"a data set no list holds", root_->path() / "stray/qxacc.ini", kBooks},
        {"the registry stand-in", root_->path() / "registry.ini", kBooks},
        {"device", "/dev/null", kNotFile},
        {"fifo", out / "fifo", kNotFile},
        {"folder", out, kNotFile},
    };
    for (const Case& c : cases) {
        const fs::path real = fs::weakly_canonical(c.target);
        const std::string before = TypeOf(real);
        const RunResult r = Run("Kanri10", RunArgs("0001") + " --out " + c.target.string());
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(TypeOf(real), before) << c.what;
    }
    ExpectBooksGivenBack("refused targets");
    // The books still open and link.
    EXPECT_EQ(Run("Kanri10", RunArgs("0001") + " --out after.xml").status, 0);
}

TEST_F(BatchFaultsTest, AnExistingFileKeepsItsModeAndALinkStaysALink) {
    const fs::path out = root_->path() / "out";
    fs::create_directories(out);
    WriteFileBytes(out / "kept.xml", "old");
    ASSERT_EQ(::chmod((out / "kept.xml").c_str(), 0640), 0);
    fs::create_symlink(out / "kept.xml", out / "via.xml");

    const RunResult r = Run("Kanri10", RunArgs("0001") + " --out " + (out / "via.xml").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_symlink(out / "via.xml"));
    struct stat st {};
    ASSERT_EQ(::stat((out / "kept.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(out / "kept.xml").rfind("<?xml", 0), 0u);
}

TEST_F(BatchFaultsTest, APathWithCommasIsTakenWhole) {
    const fs::path out = root_->path() / "out";
    fs::create_directories(out);
    const fs::path file = out / "a,b,c.xml";
    const RunResult r =
        Run("Kanri10", RunArgs("0002") + " --link-kind 3 --out '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("RESULT 0 3 0\n"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(fs::exists(out / "a"));

    // A parent that hands over no path, or only blanks, is refused as any
    // wrong argument; without a link kind a blank --out, or one without a
    // file name, is no file either, and the batch user is told to give one.
    struct Case {
        std::string args;
        const char* message;
    };
    const char* kNoFile = "中間ﾌｧｲﾙが指定されていません。\n--out で指定して下さい。";
    const Case blank[] = {
        {" --link-kind 3", "不正な引数が渡されました。"},
        {" --link-kind 3 --out '\u3000\u3000'", "不正な引数が渡されました。"},
        {" --link-kind 3 --out ' \u3000 '", "不正な引数が渡されました。"},
        {" --out '\u3000\u3000'", kNoFile},
        {" --out " + out.string() + "/", kNoFile},
    };
    for (const Case& c : blank) {
        const RunResult none = Run("Kanri10", RunArgs("0002") + c.args);
        EXPECT_EQ(none.status, 2) << c.args << "\n" << none.output;
        EXPECT_NE(none.output.find(c.message), std::string::npos) << c.args << "\n" << none.output;
        EXPECT_EQ(none.output.find("[次へ]"), std::string::npos) << c.args << "\n" << none.output;
    }
}

// Forty pages of the company database overwritten: the run fails, writes
// nothing, and the data set is marked damaged for everyone.
TEST_F(BatchFaultsTest, ADamagedDatabaseFailsTheRunAndIsMarked) {
    const fs::path db = dataRoot() / "data/0001/qxacc.fdb";
    {
        const std::uintmax_t size = fs::file_size(db);
        const std::uintmax_t page = 8192;
        std::string bytes = ReadFileBytes(db);
        std::fill(bytes.begin() + static_cast<long>(size / page / 2 * page),
                  bytes.begin() + static_cast<long>(size / page / 2 * page + 40 * page), '\0');
        WriteFileBytes(db, bytes);
    }
    const RunResult r = Run("Kanri10", RunArgs("0001") + " --out damaged.xml");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output.find("中間ファイルが作成されました。"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("データ検証の結果、このデータは破損している恐れがあります。"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(docs() / "damaged.xml"));
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusDamaged);
    EXPECT_EQ(SystemCount("SELECT DATA_STATUS FROM DATALIST WHERE REC = 1"), 1);
    EXPECT_EQ(SystemCount("SELECT COUNT(*) FROM LOGONUSERLIST"), 0);

    // The next run is refused up front, and the mark stays.
    const RunResult again = Run("Kanri10", RunArgs("0001") + " --out damaged.xml");
    EXPECT_EQ(again.status, 2) << again.output;
    EXPECT_FALSE(fs::exists(docs() / "damaged.xml"));
    const RunResult clear = Run("Kanri10", RunArgs("0001") + " --clear-status");
    EXPECT_EQ(clear.status, 2) << clear.output;
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusDamaged);
    EXPECT_EQ(SystemCount("SELECT DATA_STATUS FROM DATALIST WHERE REC = 1"), 1);
}

// A database put back by root with mode 0640 is a matter of rights, not
// damage: owned by root's group the engine's user cannot read it, owned by
// the firebird group it can only read it. The run fails saying whose rights
// and to which file, nothing is marked, and with the mode put right the
// same operator links it.
TEST_F(BatchFaultsTest, ADatabaseTheEngineMayNotUseIsNotMarkedDamaged) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    const group* firebird = ::getgrnam("firebird");
    if (!firebird) GTEST_SKIP() << "no firebird group";
    ASSERT_EQ(std::system(("chmod -R a+rwX " + root_->str()).c_str()), 0);
    const fs::path db = dataRoot() / "data/0001/qxacc.fdb";
    // An operator of the firebird group, so that the engine's lock folder is open.
    const std::string asOperator =
        "setpriv --reuid=65534 --regid=65534 --groups=" + std::to_string(firebird->gr_gid);
    struct Case {
        const char* what;
        gid_t group;
    };
    for (const Case& c : {Case{"unreadable", 0}, Case{"read only", firebird->gr_gid}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown(db.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(db.c_str(), 0640), 0);

        const RunResult r = Run("Kanri10", RunArgs("0001") + " --out denied.xml", asOperator);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(
            r.output.find("データベースファイル(" + db.string() + ")を開く権限がありません。"),
            std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("このコンピュータのユーザー nobody"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("破損"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(docs() / "denied.xml"));
        EXPECT_EQ(ReadInfo("0001").status, kDataStatusFree);
        EXPECT_EQ(SystemCount("SELECT DATA_STATUS FROM DATALIST WHERE REC = 1"), 0);

        ASSERT_EQ(::chmod(db.c_str(), 0666), 0);
        const RunResult again = Run("Kanri10", RunArgs("0001") + " --out denied.xml", asOperator);
        EXPECT_EQ(again.status, 0) << again.output;
        fs::remove(docs() / "denied.xml");
    }
    // The engine's own text stays in the log.
    const std::string log = ReadFileBytes(dataRoot() / "log" / "ErrFbAccess.log");
    EXPECT_NE(log.find("Permission denied"), std::string::npos) << log;
    EXPECT_NE(log.find("no permission for read-write access"), std::string::npos) << log;
}

// A whole data set that an earlier run marked damaged (a file it could not
// read) is given back by --clear-status once it opens and validates.
TEST_F(BatchFaultsTest, AWrongDamageMarkIsClearedWhenTheDatabaseValidates) {
    ASSERT_TRUE(
        SaveStateKeys(info("0001").string(), kDataStateKeys, kDataStatusDamaged, 100000010, "op"));
    ExecSystem("UPDATE DATALIST SET DATA_STATUS = 1 WHERE REC = 1;");
    const RunResult refused = Run("Kanri10", RunArgs("0001") + " --out marked.xml");
    EXPECT_EQ(refused.status, 2) << refused.output;

    // Only an operator who may use all data takes a damage mark back.
    const RunResult notAllowed =
        Run("Tanto20", "--operator 20 --data " + data("0001") + " --clear-status");
    EXPECT_EQ(notAllowed.status, 2) << notAllowed.output;
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusDamaged);

    const RunResult cleared = Run("Kanri10", RunArgs("0001") + " --clear-status");
    EXPECT_EQ(cleared.status, 0) << cleared.output;
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusFree);
    EXPECT_EQ(SystemCount("SELECT DATA_STATUS FROM DATALIST WHERE REC = 1"), 0);
    EXPECT_EQ(Run("Kanri10", RunArgs("0001") + " --out marked.xml").status, 0);
    ExpectBooksGivenBack("after clearing a damage mark");
}

TEST_F(BatchFaultsTest, BadInformationAndSettingsFilesFailCleanly) {
    const fs::path settings = dataRoot() / "qxzaimu.ini";
    const std::string settingsBytes = ReadFileBytes(settings);
    const std::string infoBytes = ReadFileBytes(info("0001"));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    };
    const char* kInfo = "データの情報ファイルを読み込めませんでした。";
    const Case cases[] = {
        {"information file is a folder",
         [&] {
             fs::remove(info("0001"));
             fs::create_directory(info("0001"));
         },
         kInfo},
        {"information file is binary",
         [&] { WriteFileBytes(info("0001"), std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)); },
         kInfo},
        {"state out of range",
         [&] {
             WriteFileBytes(info("0001"), "[DATASTS]\r\nSTATUS=257\r\n[DATAINFO]\r\nDATAKBN=1\r\n");
         },
         kInfo},
        {"settings file is a folder",
         [&] {
             fs::remove(settings);
             fs::create_directory(settings);
         },
         "アプリケーションの初期設定がおこなわれていないため"},
    };
    for (const Case& c : cases) {
        c.spoil();
        const RunResult r = Run("Kanri10", RunArgs("0001") + " --out spoilt.xml");
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_FALSE(fs::exists(docs() / "spoilt.xml")) << c.what;
        EXPECT_EQ(SystemCount("SELECT COUNT(*) FROM LOGONUSERLIST"), 0) << c.what;
        for (const fs::path& p : {info("0001"), settings}) {
            if (fs::is_directory(p)) fs::remove(p);
        }
        WriteFileBytes(info("0001"), infoBytes);
        WriteFileBytes(settings, settingsBytes);
    }
}

// A trade name with a line break and a section of its own in it stays one
// value in the information file: the next run is not refused as locked.
TEST_F(BatchFaultsTest, TextFromTheBooksCannotAddToTheInformationFile) {
    const std::string sql =
        "UPDATE ACCDEF1 SET SHOUGOU = 'X' || ASCII_CHAR(13) || ASCII_CHAR(10) || '[DATASTS]' || "
        "ASCII_CHAR(13) || ASCII_CHAR(10) || 'STATUS=3';\nCOMMIT;\n";
    WriteFileBytes(root_->path() / "name.sql", sql);
    ASSERT_EQ(
        std::system(("isql-fb -q -b -user SYSDBA -i " + (root_->path() / "name.sql").string() +
                     " " + data("0002") + "/qxacc.fdb >/dev/null 2>&1")
                        .c_str()),
        0);
    for (int run = 0; run < 2; ++run) {
        const RunResult r = Run("Kanri10", RunArgs("0002") + " --out name.xml");
        ASSERT_EQ(r.status, 0) << "run " << run << "\n" << r.output;
    }
    const std::string bytes = ReadFileBytes(info("0002"));
    EXPECT_EQ(bytes.rfind("[DATASTS]", 0), 0u) << bytes;
    EXPECT_EQ(bytes.find("\n[DATASTS]"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\nSTATUS=3"), std::string::npos) << bytes;
    EXPECT_EQ(ReadInfo("0002").status, kDataStatusFree);
}

// A run that was killed leaves its data set in use; the operator recorded in
// the state, or one who may use all data, clears it from the batch program.
TEST_F(BatchFaultsTest, AStaleInUseStateIsClearedByWhoMay) {
    auto leaveInUse = [&](const std::string& slot, int opcode) {
        TDataInfomationRec rec = ReadInfo(slot);
        ASSERT_TRUE(SaveStateKeys(info(slot).string(), kDataStateKeys, kDataStatusInUse,
                                  100000000 + opcode, "op"));
        (void)rec;
    };
    leaveInUse("0001", 10);
    const RunResult blocked = Run("Kanri10", RunArgs("0001") + " --out stale.xml");
    EXPECT_EQ(blocked.status, 2) << blocked.output;
    EXPECT_NE(blocked.output.find("--clear-status"), std::string::npos) << blocked.output;
    EXPECT_EQ(blocked.output.find("情報ボタン"), std::string::npos) << blocked.output;

    // Operator 20 may use only some data sets and did not leave this one.
    const RunResult refused =
        Run("Tanto20", "--operator 20 --data " + data("0001") + " --clear-status");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusInUse);

    const RunResult cleared = Run("Kanri10", RunArgs("0001") + " --clear-status");
    EXPECT_EQ(cleared.status, 0) << cleared.output;
    EXPECT_EQ(ReadInfo("0001").status, kDataStatusFree);
    EXPECT_EQ(Run("Kanri10", RunArgs("0001") + " --out stale.xml").status, 0);

    // The operator recorded in the state clears their own.
    leaveInUse("0002", 20);
    const RunResult own =
        Run("Tanto20", "--operator 20 --data " + data("0002") + " --clear-status");
    EXPECT_EQ(own.status, 0) << own.output;
    EXPECT_EQ(ReadInfo("0002").status, kDataStatusFree);
    ExpectBooksGivenBack("after clearing");
}

// An operator outside the firebird group cannot use the embedded engine's
// lock folder; the logon says so, and how to mend it, and the log keeps it.
TEST_F(BatchFaultsTest, AnOperatorOutsideTheFirebirdGroupIsToldWhatToDo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    std::error_code ec;
    const auto lockFolder = fs::status("/tmp/firebird", ec);
    if (ec || (lockFolder.permissions() & fs::perms::others_all) != fs::perms::none)
        GTEST_SKIP() << "the engine's lock folder is open to everyone here";
    ASSERT_EQ(std::system(("chmod -R a+rwX " + root_->str()).c_str()), 0);
    const RunResult r = Run("Kanri10", RunArgs("0001") + " --out nobody.xml",
                            "setpriv --reuid=65534 --regid=65534 --clear-groups");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("335544373"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("firebird グループに加えて"), std::string::npos) << r.output;
    const std::string log = SjisToUtf8(ReadFileBytes(dataRoot() / "log" / "ErrFbAccess.log"));
    EXPECT_NE(log.find("Hint=Firebirdのロックフォルダ(/tmp/firebird)"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(docs() / "nobody.xml"));
}

// The program started with its stdin and output on pipes of ours.
class Child {
public:
    Child(const std::string& args, const std::string& env) {
        int in[2], out[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            const std::string cmd =
                env + " exec " + std::string(RENDO_BIN_DIR) + "/orvane-rendo-batch " + args;
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        out_ = out[0];
    }
    ~Child() {
        if (stdin_ >= 0) ::close(stdin_);
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    // Until the program holds SIGINT and SIGTERM for itself (before that, a
    // signal ends any process, ours or not).
    bool WaitUntilSignalsTaken() {
        const unsigned long long wanted = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
        for (int i = 0; i < 500; ++i) {
            const std::string status = ReadFileBytes("/proc/" + std::to_string(pid_) + "/status");
            const auto at = status.find("SigBlk:\t");
            if (at != std::string::npos &&
                (std::stoull(status.substr(at + 8, 16), nullptr, 16) & wanted) == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void Type(const std::string& text) {
        EXPECT_EQ(::write(stdin_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(stdin_);
        stdin_ = -1;
    }
    // Waits until the program has printed text.
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 300; ++i) {
            char buf[256];
            const int flags = ::fcntl(out_, F_GETFL);
            ::fcntl(out_, F_SETFL, flags | O_NONBLOCK);
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n > 0) output_.append(buf, static_cast<size_t>(n));
            if (output_.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit status, or -signal, or -1000 when it did not end in time.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        return test::WaitForChild(pid_, limit, reaped_);
    }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int stdin_ = -1;
    int out_ = -1;
    std::string output_;
};

class BatchSignalTest : public BatchFaultsTest {
protected:
    std::string Env(bool withPassword) const {
        return "ORVANE_COMMON_APPDATA=" + root_->str() + " ORVANE_DOCUMENTS=" + docs().string() +
               " ORVANE_REGISTRY=" + root_->str() + "/registry.ini" +
               " XDG_RUNTIME_DIR=" + root_->str() + "/run" +
               (withPassword ? " ORVANE_PASSWORD=Kanri10" : "");
    }
};

TEST_F(BatchSignalTest, ASignalCancelsAndASecondEndsAtOnce) {
    // Waiting for the password: the first signal only asks for the end,
    // the second ends the program there and then.
    {
        Child c(RunArgs("0001") + " --out sig.xml", Env(false));
        ASSERT_TRUE(c.WaitFor("Password:"));
        c.Signal(SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.Signal(SIGTERM);
        EXPECT_EQ(c.Wait(std::chrono::seconds(10)), 1) << c.output();
    }
    // One signal, then the password: the run stops after the logon, gives
    // the operator's logon up and ends as cancelled.
    for (int sig : {SIGINT, SIGTERM}) {
        Child c(RunArgs("0001") + " --out sig.xml", Env(false));
        ASSERT_TRUE(c.WaitFor("Password:"));
        c.Signal(sig);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        c.Type("Kanri10\n");
        EXPECT_EQ(c.Wait(), 1) << sig << "\n" << c.output();
        EXPECT_FALSE(fs::exists(docs() / "sig.xml"));
        ExpectBooksGivenBack("signal " + std::to_string(sig));
    }
}

// Signals at points spread over a whole run: it ends either created or
// cancelled, never failed or killed, and always gives everything back.
TEST_F(BatchSignalTest, ASignalAnywhereInARunGivesTheBooksBack) {
    const std::string old = "old link file";
    WriteFileBytes(docs() / "sig.xml", old);
    for (int delayMs : {0, 50, 100, 200, 300, 450, 600, 800}) {
        Child c(RunArgs("0001") + " --out sig.xml", Env(true));
        ASSERT_TRUE(c.WaitUntilSignalsTaken());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        c.Signal(delayMs % 100 ? SIGTERM : SIGINT);
        const int status = c.Wait();
        ASSERT_TRUE(status == 0 || status == 1) << delayMs << " ms: " << status;
        const std::string now = ReadFileBytes(docs() / "sig.xml");
        if (status == 1) {
            EXPECT_EQ(now, old) << delayMs << " ms";
        }
        if (status == 0) {
            EXPECT_EQ(now.rfind("<?xml", 0), 0u) << delayMs << " ms";
        }
        ExpectBooksGivenBack(std::to_string(delayMs) + " ms");
        WriteFileBytes(docs() / "sig.xml", old);
    }
}

}  // namespace
}  // namespace rendo

namespace rendo {
namespace {

// Every signal that would end the program from outside and can be taken is
// a request to cancel, as SIGINT and SIGTERM are: a closed terminal
// (SIGHUP), a timer, a resource limit, a user signal. The run ends as
// cancelled and gives the books back.
TEST_F(BatchSignalTest, EveryEndingSignalCancelsAndGivesTheBooksBack) {
    const int signals[] = {SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,
                           SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGRTMIN, SIGRTMAX};
    // A program the signal killed cannot take the password: our write then
    // fails instead of ending this test program.
    ::signal(SIGPIPE, SIG_IGN);
    for (const int sig : signals) {
        Child c(RunArgs("0001") + " --out sig.xml", Env(false));
        ASSERT_TRUE(c.WaitFor("Password:")) << sig;
        c.Signal(sig);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        c.Type("Kanri10\n");
        EXPECT_EQ(c.Wait(), 1) << "signal " << sig << "\n" << c.output();
        EXPECT_FALSE(fs::exists(docs() / "sig.xml"));
        ExpectBooksGivenBack("signal " + std::to_string(sig));
    }
    ::signal(SIGPIPE, SIG_DFL);
}

// Standard output on a pipe whose reader is gone (`--summary | head -1`):
// the failed write is an error of the run, which still gives the books back.
TEST_F(BatchSignalTest, AClosedOutputPipeFailsTheRunCleanly) {
    // As a shell gives it, whatever this test program did with it.
    ::signal(SIGPIPE, SIG_DFL);
    const std::string options[] = {RunArgs("0001") + " --summary --out pipe.xml",
                                   "--operator 10 --list"};
    for (const std::string& option : options) {
        const fs::path script = root_->path() / "pipe.sh";
        const fs::path errors = root_->path() / "pipe.err";
        WriteFileBytes(script, Env(true) + " " + std::string(RENDO_BIN_DIR) +
                                   "/orvane-rendo-batch " + option + " 2>" + errors.string() +
                                   " </dev/null | true\n" + "exit ${PIPESTATUS[0]}\n");
        std::string out;
        const int status = test::RunCommand("bash " + script.string(), out);
        const std::string said = ReadFileBytes(errors);
        EXPECT_EQ(status, 2) << option << "\n" << said;
        EXPECT_NE(said.find("標準出力に書き込めませんでした。"), std::string::npos)
            << option << "\n"
            << said;
        EXPECT_EQ(said.find("Broken pipe"), std::string::npos) << option << "\n" << said;
        EXPECT_FALSE(fs::exists(docs() / "pipe.xml")) << option;
        ExpectBooksGivenBack(option);
    }
}

}  // namespace
}  // namespace rendo
