// Taking a shared data set out to a local folder and storing it back, with
// the data and share states both copies pass through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataInfomationTestPrint.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RecordingMessenger;
using test::TempDir;
using test::WriteFileBytes;

// Exact text shown when the server copy is damaged and the fetch is not silent; with the third
// argument true the tests below see no message at all.
const std::string kDamaged =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
// Shown when the server folder does not exist; the fetch then returns 0 and creates nothing.
const std::string kUnreachable =
    "共有サーバーが起動していない、接続が切断されている \rまたは "
    "共有サーバー上のデータ領域が削除された可能性があります。\r処理を中止します。";
// Shown when the server area is gone while storing back; the store then remakes the area and goes
// on.
const std::string kAreaMissing =
    "共有サーバー上のデータ領域が削除された可能性があります。\r"
    "現在の領域設定情報でデータ領域を作成します。";

// A server area holding a data set (the database file stands in as bytes:
// no transfer opens it) and a local folder that does not exist yet.
class SharedDataTest : public ::testing::Test {
protected:
    // The environment is global, so it is saved here and put back in TearDown; the server's
    // information file starts at STATUS=1 and SHARE_STATUS=1 with no share operator, and the local
    // folder is left for GetSharedData to create.
    void SetUp() override {
        saved_ = AppEnvironment();
        AppEnvironment().connectionMode = ConnectionMode::StandAlone;
        AppEnvironment().operatorCode = 10003;
        AppEnvironment().operatorName = Utf8ToSjis("山田太郎");
        server_ = (dir_ / "server" / "0001").string();
        local_ = (dir_ / "local" / "data" / "0001").string();
        fs::create_directories(server_);
        WriteFileBytes(fs::path(server_) / "qxacc.fdb", "server books");
        WriteFileBytes(DataInfoFilePath(server_),
                       Utf8ToSjis("[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\nUPDATE_LOCK=0\r\n"
                                  "[DATAINFO]\r\nSHOUGOU=株式会社みなと精工\r\n"));
    }
    void TearDown() override { AppEnvironment() = saved_; }

    // EXPECT_TRUE rather than ASSERT so that an unreadable file fails the test but still hands
    // back a default record.
    static TDataInfomationRec Info(const std::string& folder) {
        TDataInfomationRec r;
        EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder), r));
        return r;
    }
    static std::string Books(const std::string& folder) {
        return ReadFileBytes(fs::path(folder) / "qxacc.fdb");
    }
    // operatorCode is checked to stay 0 on both copies: taking data out records only the share
    // operator, never an opening operator.
    static void ExpectStates(const std::string& folder, int status, int share, int shareOperator) {
        SCOPED_TRACE(folder);
        const TDataInfomationRec r = Info(folder);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.operatorCode, 0);
        EXPECT_EQ(r.shareStatus, share);
        EXPECT_EQ(r.shareOperatorCode, shareOperator);
    }

    TempDir dir_;
    std::string server_, local_;
    TDataInfomation info_;
    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

// A successful take-out returns 1, copies the books and marks both copies with share status 2 and
// the taking operator, here 10003.
TEST_F(SharedDataTest, TakesTheDataSetOutAndStoresItBack) {
    ASSERT_EQ(info_.GetSharedData(server_, local_, false), 1);
    EXPECT_EQ(Books(local_), "server books");
    ExpectStates(local_, 1, 2, 10003);
    ExpectStates(server_, 1, 2, 10003);
    EXPECT_EQ(Info(server_).tradeName, Utf8ToSjis("株式会社みなと精工"));
    EXPECT_EQ(Info(local_).tradeName, Utf8ToSjis("株式会社みなと精工"));

    // Someone else gets a copy to look at, but may not take it out.
    AppEnvironment().operatorCode = 10004;
    const std::string other = (dir_ / "other").string();
    // Another operator gets -1 but still a copy of the books, and the server's share state stays
    // with 10003.
    EXPECT_EQ(info_.GetSharedData(server_, other, false), -1);
    EXPECT_EQ(Books(other), "server books");
    ExpectStates(server_, 1, 2, 10003);

    AppEnvironment().operatorCode = 10003;
    WriteFileBytes(fs::path(local_) / "qxacc.fdb", "local work");
    // The owner stores back: the server's books are replaced by "local work" and both copies
    // return to share status 1 with operator 0, without any message.
    ASSERT_EQ(info_.SendSharedData(server_, local_, false), 1);
    EXPECT_EQ(Books(server_), "local work");
    ExpectStates(server_, 1, 1, 0);
    ExpectStates(local_, 1, 1, 0);
    EXPECT_TRUE(messages_.texts().empty());

    // Stored back, it can be taken out again.
    EXPECT_EQ(info_.GetSharedData(server_, other, true), 1);
    EXPECT_EQ(Books(other), "local work");
}

// Status 10 on the server makes both a silent and a non-silent fetch return -1; only the
// non-silent one shows kDamaged, no books reach the local folder, and the server's status is left
// at 10.
TEST_F(SharedDataTest, ADamagedServerCopyIsNeverFetched) {
    WriteFileBytes(DataInfoFilePath(server_), "[DATASTS]\r\nSTATUS=10\r\n");
    EXPECT_EQ(info_.GetSharedData(server_, local_, true), -1);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_EQ(info_.GetSharedData(server_, local_, false), -1);
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kDamaged});
    EXPECT_FALSE(fs::exists(fs::path(local_) / "qxacc.fdb"));
    EXPECT_EQ(Info(server_).status, 10);
}

// A missing server area returns 0 and is not created; a local folder that cannot be made, because
// a regular file sits in its path, also returns 0 with a message quoting the path, and the server
// is never marked as taken out.
TEST_F(SharedDataTest, AnUnreachableServerOrLocalFolderFetchesNothing) {
    const std::string gone = (dir_ / "server" / "0002").string();
    EXPECT_EQ(info_.GetSharedData(gone, local_, true), 0);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_EQ(info_.GetSharedData(gone, local_, false), 0);
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kUnreachable});
    EXPECT_FALSE(fs::exists(gone));

    messages_.clear();
    WriteFileBytes(dir_ / "file", "x");
    const std::string underFile = (dir_ / "file" / "0001").string();
    EXPECT_EQ(info_.GetSharedData(server_, underFile, false), 0);
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"\"" + underFile + "\"の作成に失敗しました。"});
    ExpectStates(server_, 1, 1, 0);
}

// A folder named like the books file makes the copy fail; the fetch returns 0 and the server stays
// at share status 1 with no operator.
TEST_F(SharedDataTest, AFailedFetchLeavesTheServerCopyFreeAndAtHome) {
    fs::create_directories(fs::path(local_) / "qxacc.fdb");  // the copy cannot land
    EXPECT_EQ(info_.GetSharedData(server_, local_, true), 0);
    ExpectStates(server_, 1, 1, 0);
}

// When the store cannot write the books, it returns 0 and both copies keep share status 2, so the
// data stays taken out.
TEST_F(SharedDataTest, AFailedStoreKeepsTheCopyTakenOut) {
    ASSERT_EQ(info_.GetSharedData(server_, local_, true), 1);
    fs::remove(fs::path(server_) / "qxacc.fdb");
    fs::create_directories(fs::path(server_) / "qxacc.fdb");  // the copy cannot land
    EXPECT_EQ(info_.SendSharedData(server_, local_, true), 0);
    EXPECT_EQ(Info(server_).shareStatus, 2);
    EXPECT_EQ(Info(local_).shareStatus, 2);
    EXPECT_EQ(Info(server_).status, 1);
}

// Removing the whole server area makes the store show kAreaMissing, remake the area and copy the
// local books, which are still "server books" here. A blank server path or an empty local folder
// returns 0.
TEST_F(SharedDataTest, StoringIntoARemovedServerAreaMakesItAgain) {
    ASSERT_EQ(info_.GetSharedData(server_, local_, true), 1);
    fs::remove_all(server_);
    EXPECT_EQ(info_.SendSharedData(server_, local_, false), 1);
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kAreaMissing});
    EXPECT_EQ(Books(server_), "server books");
    ExpectStates(server_, 1, 1, 0);

    EXPECT_EQ(info_.SendSharedData(" ", local_, false), 0);
    EXPECT_EQ(info_.SendSharedData(server_, "", false), 0);
}

}  // namespace
}  // namespace rendo
