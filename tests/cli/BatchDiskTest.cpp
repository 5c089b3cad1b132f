// The batch program on a disk that is full, from the start or from the
// middle of the run on: every write of the program's state that fails is
// said, naming its file, and the run fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/BatchFixture.h"
#include "db/DataInfomationFile.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// A small file system of its own mounted over a folder of the books, holding
// what the folder held, with a little room to spare until Fill().
class DiskOver {
public:
    explicit DiskOver(const fs::path& folder) : at_(folder) {
        const fs::path kept = folder.string() + ".kept";
        fs::rename(folder, kept);
        fs::create_directory(folder);
        std::uintmax_t size = 0;
        for (const auto& e : fs::recursive_directory_iterator(kept))
            if (e.is_regular_file()) size += e.file_size() + 4096;
        const std::string options = "size=" + std::to_string(size + (1 << 20));
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        fs::copy(kept, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove_all(kept);
    }
    ~DiskOver() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

    // Takes every free byte.
    void Fill() const {
        const int fd = ::open((at_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string chunk(1 << 16, '\0');
        for (std::size_t size = chunk.size(); size > 0; size /= 2)
            while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
            }
        ::close(fd);
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

class BatchDiskTest : public BatchRoadTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
        BatchRoadTest::SetUp();
    }
    static fs::path dataRoot() { return root_->path() / "norvel/vadadorozor"; }
    std::string Env() const {
        return "ORVANE_COMMON_APPDATA=" + root_->str() + " ORVANE_DOCUMENTS=" + docs().string() +
               " ORVANE_REGISTRY=" + root_->str() + "/registry.ini" +
               " XDG_RUNTIME_DIR=" + root_->str() + "/run" + " ORVANE_PASSWORD=Kanri10";
    }
    static int StatusOf(const std::string& slot) {
        TDataInfomationRec rec;
        if (!LoadDataInfoFile((fs::path(data(slot)) / "qxacc.ini").string(), rec)) return -1;
        return rec.status;
    }
};

TEST_F(BatchDiskTest, AFullDiskFailsTheRunAndNamesEveryFileNotWritten) {
    // The data root: the settings file, the memory file's folder and the
    // data sets with their information files.
    const DiskOver disk(dataRoot());
    ASSERT_TRUE(disk.mounted());
    disk.Fill();
    const RunResult r = Run("Kanri10", "--operator 10 --data " + data("0001") + " --out full.xml");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output.find("中間ファイルが作成されました。"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ディスクの空き容量が不足しています。"), std::string::npos) << r.output;
    struct Expected {
        const char* text;
        const char* file;
    };
    for (const Expected& e : {
             Expected{"アプリケーションの設定ファイルを書き込めませんでした。", "qxzaimu.ini"},
             Expected{"データの情報ファイルを書き込めませんでした。", "0001/qxacc.ini"},
             Expected{"前回の指定内容を記憶するファイルを書き込めませんでした。", "Orvane.ini"},
         }) {
        EXPECT_NE(r.output.find(e.text), std::string::npos) << e.file << "\n" << r.output;
        EXPECT_NE(r.output.find(e.file), std::string::npos) << e.file << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("No space left"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(docs() / "full.xml"));
}

// The disk fills while the data set is open: the link file is written, but
// the state "free" cannot be, so the run fails and withdraws the file.
TEST_F(BatchDiskTest, ADiskFilledDuringTheRunFailsItAtTheClose) {
    const DiskOver disk(data("0001"));
    ASSERT_TRUE(disk.mounted());

    // The program's output goes into a pipe we keep full, so the run stops
    // at its first line (the summary, with the data set open) until we read.
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_GT(::fcntl(out[1], F_SETPIPE_SZ, 4096), 0);
    ::fcntl(out[1], F_SETFL, O_NONBLOCK);
    while (::write(out[1], "#", 1) == 1) {
    }
    ::fcntl(out[1], F_SETFL, 0);
    const std::string cmd = Env() + " exec " + std::string(RENDO_BIN_DIR) +
                            "/orvane-rendo-batch --operator 10 --data " + data("0001") +
                            " --summary --out filled.xml";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (StatusOf("0001") != kDataStatusInUse && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(StatusOf("0001"), kDataStatusInUse);
    disk.Fill();

    std::string output;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;)
        if (n > 0) output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.find("【連動元情報】"), std::string::npos) << output;
    EXPECT_NE(output.find("データの情報ファイルを書き込めませんでした。"), std::string::npos)
        << output;
    EXPECT_NE(output.find("0001/qxacc.ini"), std::string::npos) << output;
    EXPECT_NE(output.find("ディスクの空き容量が不足しています。"), std::string::npos) << output;
    EXPECT_EQ(output.find("中間ファイルが作成されました。"), std::string::npos) << output;
    EXPECT_NE(output.find("中間ファイルの作成に失敗しました。"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(docs() / "filled.xml"));
    // What could not be written stays as it was: in use, for the operator to clear.
    EXPECT_EQ(StatusOf("0001"), kDataStatusInUse);
}

// The operator reads why in Japanese; the system's own text is in the log.
TEST_F(BatchDiskTest, ALinkFileThatCannotBeWrittenIsSaidInJapanese) {
    const DiskOver disk(docs());
    ASSERT_TRUE(disk.mounted());
    disk.Fill();
    const RunResult r = Run("Kanri10", "--operator 10 --data " + data("0001") + " --out full.xml");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("中間ファイルを書き込めませんでした。"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((docs() / "full.xml").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ディスクの空き容量が不足しています。"), std::string::npos) << r.output;
    for (const char* english : {"No space", "cannot", "Operation"})
        EXPECT_EQ(r.output.find(english), std::string::npos) << english << "\n" << r.output;
    const std::string log = test::ReadFileBytes(dataRoot() / "log" / "ErrFile.log");
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_NE(log.find((docs() / "full.xml").string()), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(docs() / "full.xml"));
    // The books were given back as any failed run gives them back.
    EXPECT_EQ(StatusOf("0001"), kDataStatusFree);
}

}  // namespace
}  // namespace rendo
