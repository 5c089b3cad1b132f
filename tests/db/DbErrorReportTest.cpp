/*
 * Tests ReportDbError and ShowCalcError against the files they write and the messages they show.
 * ReportDbError appends a timestamped header and an error line to ErrFbAccess.log and replaces
 * ErrFbAccess.txt with the latest pair. Some codes end the program, after which later reports are
 * neither logged nor shown. ShowCalcError writes FB_ERROR.TXT and appends to FB_ERROR.LOG in the
 * program's home, or in the log folder when the home cannot be written.
 */
#include "db/DbErrorReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "db/DataModuleTestFixture.h"
#include "db/FbErrorTexts.h"
#include "text/Sjis.h"

namespace rendo::test {
namespace {

namespace fs = std::filesystem;

// The description expected for the I/O error code; it appears in shown messages as is, and in the
// logs converted to Shift JIS.
const std::string kIoDescription = "（ファイルの入出力エラーが発生しました）";
const std::string kEndNotice =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示"
    "される場合があります）\rアプリケーションが終了しましたら再起動して下さい。\r";
const std::string kSharedNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";

class DbErrorReportTest : public ::testing::Test {
protected:
    // Fills the fields the reports copy into their headers. The password is set only so the test
    // can show it never reaches a log.
    void SetUp() override {
        AppEnvironmentRec& env = AppEnvironment();
        env.pcName = "PC-01";
        env.operatorCode = 100010003;
        env.hostName = "srv";
        env.dbPassword = "pw-never-logged";
        env.connectionMode = ConnectionMode::StandAlone;
    }

    std::vector<std::string> Log() const {
        return CrLfLines(scope_.logFolder() / "ErrFbAccess.log");
    }
    std::vector<std::string> Last() const {
        return CrLfLines(scope_.logFolder() / "ErrFbAccess.txt");
    }

    ScopedDbEnvironment scope_;
    RecordingMessenger messages_;
};

TEST_F(DbErrorReportTest, LogsTwoLinesAppendedAndTheLastErrorAlone) {
    const EFbError io(335544344, -902, "I/O error during \"open\" operation for file \"x.fdb\"");
    const EFbError other(335544999, -104, "Token unknown");
    ReportDbError(io, "TDM.fnAccDatConnected", "", false);
    ReportDbError(other, "TDM.fnGetDataBaseVer", "", false);

    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 4u);
    // The header has a timestamp, the PC name and the operator code, then DBName as the host and a
    // colon with no path, because no user database is open here.
    const std::regex first(
        R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d,PC-01,100010003,Serial=,AppVer=,DBName=srv:,DataVer=)");
    EXPECT_TRUE(std::regex_match(log[0], first)) << log[0];
    EXPECT_EQ(log[1], "Error=TDM.fnAccDatConnected [335544344] (-902) " +
                          Utf8ToSjis(kIoDescription) + "," + io.message());
    EXPECT_TRUE(std::regex_match(log[2], first)) << log[2];
    EXPECT_EQ(log[3], "Error=TDM.fnGetDataBaseVer [335544999] (-104)  ,Token unknown");
    // The .txt file keeps only the latest report's two lines, while the .log keeps both reports.
    EXPECT_EQ(Last(), std::vector<std::string>(log.begin() + 2, log.end()));

    for (const char* name : {"ErrFbAccess.log", "ErrFbAccess.txt"})
        EXPECT_EQ(ReadFileBytes(scope_.logFolder() / name).find("pw-never-logged"),
                  std::string::npos);
    // An empty message is only logged.
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_FALSE(DbTerminating());
}

TEST_F(DbErrorReportTest, ShowsTheMessageWithCodeTextAndDescription) {
    ReportDbError(EFbError(335544344, -902, "I/O error"), "TDM.x", "開けません。", true);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].type, MsgType::Error);
    // The caller's text comes first, then a details block with the code, the engine message and
    // the description, all joined with bare CR.
    EXPECT_EQ(
        messages_.texts()[0],
        "開けません。\r\r[詳細情報]\rIBXエラーコード:335544344\rI/O error\r" + kIoDescription);
}

TEST_F(DbErrorReportTest, AnUnwritableLogDoesNotHideTheError) {
    // The log folder sits under a folder that was never created, so the log cannot be written.
    AppEnvironment().logFolder = (scope_.homeFolder() / "missing" / "log").string();
    ReportDbError(EFbError(335544344, -902, "I/O error"), "TDM.x", "開けません。", false);
    ASSERT_EQ(messages_.texts().size(), 1u);
    // The message is still shown even though the log write failed.
    EXPECT_EQ(messages_.texts()[0].rfind("開けません。", 0), 0u);
}

// With reconnection off, a network error is logged as its two lines, shows nothing and leaves the
// program running.
TEST_F(DbErrorReportTest, ANetworkErrorWithoutReconnectionIsOnlyLogged) {
    ReportDbError(EFbError(335544721, -902, "Unable to complete network request"), "TDM.x",
                  "失敗しました。", false);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_FALSE(DbTerminating());
}

TEST_F(DbErrorReportTest, AnInternalErrorEndsTheProgramAndSilencesTheReporter) {
    ReportDbError(EFbError(335544333, -902, "internal gds software consistency check"), "TDM.x",
                  "呼び出し側の文", false);
    EXPECT_TRUE(DbTerminating());
    EXPECT_EQ(scope_.terminateRequests, 1);
    ASSERT_EQ(messages_.texts().size(), 1u);
    // The caller's text is replaced by the code's own description, followed by the end notice and,
    // in stand-alone mode, the shared-data note.
    EXPECT_EQ(messages_.texts()[0], DescribeFbError(335544333, -902) + kEndNotice + kSharedNote);

    // From now on nothing is logged or shown; the end is only asked for again.
    const std::string logged = ReadFileBytes(scope_.logFolder() / "ErrFbAccess.log");
    ReportDbError(EFbError(335544344, -902, "I/O error"), "TDM.y", "開けません。", true);
    EXPECT_EQ(ReadFileBytes(scope_.logFolder() / "ErrFbAccess.log"), logged);
    EXPECT_EQ(messages_.texts().size(), 1u);
    // Each later report repeats the terminate request, so the count reaches 2 while the log and
    // messages stay unchanged.
    EXPECT_EQ(scope_.terminateRequests, 2);
}

TEST_F(DbErrorReportTest, AnInternalErrorInClientServerModeHasNoSharedDataNote) {
    AppEnvironment().connectionMode = ConnectionMode::ClientServer;
    ReportDbError(EFbError(335544333, -902, "bug check"), "TDM.x", "", false);
    ASSERT_EQ(messages_.texts().size(), 1u);
    // Same as the stand-alone case, but without the shared-data note.
    EXPECT_EQ(messages_.texts()[0], DescribeFbError(335544333, -902) + kEndNotice);
}

TEST_F(DbErrorReportTest, AComputationErrorIsShownAndSavedWithItsContext) {
    AppEnvironment().appVersion = "";
    const EFbError error(335544344, -902, "I/O error");
    ShowCalcError(error, "残高計算", false);
    ShowCalcError(error, "残高計算", true);

    ASSERT_EQ(messages_.texts().size(), 2u);
    EXPECT_EQ(messages_.texts()[0],
              "残高計算\r\nErrCode<335544344>  SQLCODE<-902>\r\nI/O error\r\r\n" + kIoDescription +
                  "\r\n");
    // Passing true drops the engine message and its trailing empty line; false keeps them.
    EXPECT_EQ(messages_.texts()[1],
              "残高計算\r\nErrCode<335544344>  SQLCODE<-902>\r\n" + kIoDescription + "\r\n");

    std::vector<std::string> last = CrLfLines(scope_.homeFolder() / "FB_ERROR.TXT");
    ASSERT_EQ(last.size(), 11u);
    EXPECT_EQ(last[0], Utf8ToSjis("残高計算"));
    EXPECT_EQ(last[1], "ErrCode<335544344>  SQLCODE<-902>");
    EXPECT_EQ(last[2], Utf8ToSjis(kIoDescription));
    EXPECT_EQ(last[3], "PG_VERSION[]");
    EXPECT_EQ(last[6], "Server[srv]");
    EXPECT_EQ(last[7], "DatabaseName[]");
    EXPECT_TRUE(std::regex_match(last[8], std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(last[9], "PC-01");
    EXPECT_EQ(last[10], "100010003");

    std::vector<std::string> log = CrLfLines(scope_.homeFolder() / "FB_ERROR.LOG");
    // The log holds both calls: 13 lines for the first, which carries the engine message and an
    // empty line, then 11 for the second, identical to FB_ERROR.TXT.
    ASSERT_EQ(log.size(), 13u + 11u);
    EXPECT_EQ(log[2], "I/O error");
    EXPECT_EQ(log[3], "");
    EXPECT_EQ(std::vector<std::string>(log.begin() + 13, log.end()), last);
}

TEST_F(DbErrorReportTest, AHomeThatCannotBeWrittenLeavesTheComputationErrorInTheLogFolder) {
    // Installed, the program's home is the system's; a file standing where a
    // folder should be refuses the write even to root.
    const std::filesystem::path blocker = scope_.homeFolder() / "usr";
    WriteFileBytes(blocker, "x");
    AppEnvironment().exeParentFolder = (blocker / "share").string();
    ShowCalcError(EFbError(335544344, -902, "I/O error"), "残高計算", false);

    ASSERT_EQ(messages_.texts().size(), 1u);
    const std::vector<std::string> last = CrLfLines(scope_.logFolder() / "FB_ERROR.TXT");
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0], Utf8ToSjis("残高計算"));
    // After the fallback, both files are in the log folder. They hold the same single report
    // because the log was empty before.
    EXPECT_EQ(CrLfLines(scope_.logFolder() / "FB_ERROR.LOG"), last);
}

}  // namespace
}  // namespace rendo::test
