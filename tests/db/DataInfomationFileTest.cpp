// The information file beside a user database, without a database: the
// layout the accounting product reads, and the state writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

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

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Gives the Shift_JIS bytes of a UTF-8 literal, as the file stores its texts.
std::string Sjis(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// The non-blank lines of a file that breaks every line with CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Steps from LF to LF. Each LF must follow a CR, and blank lines are dropped, so the blank
    // line between sections is not in the expected lists. For example, "A\r\n\r\nB\r\n" gives
    // {"A", "B"}.
    for (std::size_t at; (at = bytes.find('\n', start)) != std::string::npos; start = at + 1) {
        EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << "bare LF at " << at;
        std::string line = bytes.substr(start, at - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    // start reaches the size only if the last byte was an LF.
    EXPECT_EQ(start, bytes.size()) << "last line not ended";
    return lines;
}

// Writes fail past a size while it lives (SIGXFSZ ignored, so they fail
// with EFBIG instead of ending the test).
class FileSizeLimit {
public:
    // Saves the current limits and the SIGXFSZ handler, and the destructor restores both.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit is lowered, since a process may raise rlim_cur back up to rlim_max.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// The environment of a stand-alone logon, restored afterwards.
class DataInfoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A whole copy, which TearDown puts back, so the operator set here does not leak.
        saved_ = AppEnvironment();
        AppEnvironment().connectionMode = ConnectionMode::StandAlone;
        AppEnvironment().operatorCode = 10003;
        AppEnvironment().operatorName = Sjis("山田太郎");
        info_.connectionMode = ConnectionMode::StandAlone;
    }
    void TearDown() override { AppEnvironment() = saved_; }

    std::string folder() const { return dir_.str(); }
    // The information file beside the books. A later test makes qxacc.fdb as the database file.
    std::filesystem::path iniPath() const { return dir_ / "qxacc.ini"; }

    TempDir dir_;
    TDataInfomation info_;
    AppEnvironmentRec saved_;
};

// As the accounting product leaves it: Shift_JIS, CR LF, a share taken out.
const std::string kProductFile = Sjis(
    "[DATASTS]\r\n"
    "STATUS=2\r\n"
    "OPCODE=10005\r\n"
    "OPERATOR=佐藤花子\r\n"
    "SHARE_STATUS=2\r\n"
    "SHARE_OPCODE=10007\r\n"
    "SHARE_OPERATOR=鈴木一郎\r\n"
    "UPDATE_LOCK=1\r\n"
    "\r\n"
    "[DATAINFO]\r\n"
    "DATALISTNAME=オルヴァン商事（第１２期）\r\n"
    "CODE=0001\r\n"
    "DATAKBN=1\r\n"
    "CODEKBN=1\r\n"
    "SHOUGOU=株式会社オルヴァン商事\r\n"
    "KANA=カブシキガイシャオルヴァンショウジ\r\n"
    "NENDO=12\r\n"
    "KISHU=2024/04/01\r\n"
    "KIMATU=2025/03/31\r\n"
    "TANTO=3\r\n"
    "SITEN=1\r\n"
    "SITENCNT=2\r\n"
    "BUMON=1\r\n"
    "BUMONCNT=3\r\n"
    "SIWAKE=19789\r\n"
    "TOTALSIWAKE=20000\r\n"
    "VERSION1=8.0.2\r\n"
    "VERSION2=１６版\r\n"
    "GASSANKBN=1\r\n"
    "USEMYNUMBER=1\r\n");

TEST_F(DataInfoFileTest, ReadsTheFileTheAccountingProductWrote) {
    WriteFileBytes(iniPath(), kProductFile);
    TDataInfomationRec r;
    // Every key is read. VERSION1 "8.0.2" splits into major 8, minor1 0 and minor2 2.
    ASSERT_TRUE(info_.ReadDataInfo(folder(), r));

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.operatorCode, 10005);
    EXPECT_EQ(r.operatorName, Sjis("佐藤花子"));
    EXPECT_EQ(r.shareStatus, 2);
    EXPECT_EQ(r.shareOperatorCode, 10007);
    EXPECT_EQ(r.shareOperatorName, Sjis("鈴木一郎"));
    EXPECT_EQ(r.updateLock, 1);
    EXPECT_EQ(r.dataListName, Sjis("オルヴァン商事（第１２期）"));
    EXPECT_EQ(r.code, "0001");
    EXPECT_EQ(r.dataKind, DataKind::Corporation);
    EXPECT_EQ(r.codeKind, 1);
    EXPECT_EQ(r.tradeName, Sjis("株式会社オルヴァン商事"));
    EXPECT_EQ(r.kana, Sjis("カブシキガイシャオルヴァンショウジ"));
    EXPECT_EQ(r.fiscalYear, 12);
    EXPECT_EQ(r.yearStart, "2024/04/01");
    EXPECT_EQ(r.yearEnd, "2025/03/31");
    EXPECT_EQ(r.personInCharge, 3);
    EXPECT_EQ(r.branchUse, 1);
    EXPECT_EQ(r.branchCount, 2);
    EXPECT_EQ(r.departmentUse, 1);
    EXPECT_EQ(r.departmentCount, 3);
    EXPECT_EQ(r.journalCount, 19789);
    EXPECT_EQ(r.totalJournalCount, 20000);
    EXPECT_EQ(r.versionMajor, 8);
    EXPECT_EQ(r.versionMinor1, 0);
    EXPECT_EQ(r.versionMinor2, 2);
    EXPECT_EQ(r.versionName, Sjis("１６版"));
    EXPECT_EQ(r.mergedKind, 1);
    EXPECT_EQ(r.useMyNumber, 1);
}

TEST_F(DataInfoFileTest, MissingKeysTakeTheirDefaultsAndTheListNameFallsBackToTheTradeName) {
    // There is no DATASTS section, and NENDO is not a number. The read still succeeds: NENDO takes
    // its default, and the list name falls back to SHOUGOU.
    WriteFileBytes(iniPath(), Sjis("[DATAINFO]\r\nSHOUGOU=有限会社みどり\r\nNENDO=x\r\n"));
    TDataInfomationRec r;
    r.journalCount = 99;  // cleared before reading
    ASSERT_TRUE(info_.ReadDataInfo(folder(), r));
    TDataInfomationRec expected;
    expected.tradeName = Sjis("有限会社みどり");
    expected.dataListName = expected.tradeName;
    EXPECT_EQ(r, expected);
}

TEST_F(DataInfoFileTest, AFolderWithNeitherFileReadsFalseAndCleared) {
    TDataInfomationRec r;
    r.status = 7;
    // Neither file exists: the read returns false and resets the whole record, not only status 7.
    EXPECT_FALSE(info_.ReadDataInfo(folder(), r));
    EXPECT_EQ(r, TDataInfomationRec{});
    // A blank folder name reads the same way.
    EXPECT_FALSE(info_.ReadDataInfo("  ", r));
}

TEST_F(DataInfoFileTest, WritesBothSectionsInTheProductsLayout) {
    TDataInfomationRec r;
    r.status = 2;
    r.operatorCode = 10003;
    r.operatorName = Sjis("山田太郎");
    r.updateLock = 1;
    r.dataListName = Sjis("みなと精工");
    r.code = "0002";
    r.dataKind = DataKind::Corporation;
    r.codeKind = 1;
    r.tradeName = Sjis("株式会社みなと精工");
    r.kana = Sjis("ミナトセイコウ");
    r.fiscalYear = 31;
    r.yearStart = "2024/03/21";
    r.yearEnd = "2025/03/20";
    r.branchUse = 1;
    r.branchCount = 2;
    r.journalCount = 8000;
    r.totalJournalCount = 8100;
    r.versionMajor = 8;
    r.versionMinor2 = 3;
    r.versionName = "8.0";
    // An empty section name writes both sections. A record left at its default share writes
    // SHARE_STATUS=1 and no share operator keys. The version parts 8, 0 and 3 are joined as
    // "8.0.3".
    ASSERT_TRUE(info_.WriteIniFile(folder(), "", r));
    const std::vector<std::string> expected = {"[DATASTS]",
                                               "STATUS=2",
                                               "OPCODE=10003",
                                               Sjis("OPERATOR=山田太郎"),
                                               "SHARE_STATUS=1",
                                               "UPDATE_LOCK=1",
                                               "[DATAINFO]",
                                               Sjis("DATALISTNAME=みなと精工"),
                                               "CODE=0002",
                                               "DATAKBN=1",
                                               "CODEKBN=1",
                                               Sjis("SHOUGOU=株式会社みなと精工"),
                                               Sjis("KANA=ミナトセイコウ"),
                                               "NENDO=31",
                                               "KISHU=2024/03/21",
                                               "KIMATU=2025/03/20",
                                               "TANTO=0",
                                               "SITEN=1",
                                               "SITENCNT=2",
                                               "BUMON=0",
                                               "BUMONCNT=0",
                                               "SIWAKE=8000",
                                               "TOTALSIWAKE=8100",
                                               "VERSION1=8.0.3",
                                               "VERSION2=8.0",
                                               "GASSANKBN=0",
                                               "USEMYNUMBER=0"};
    EXPECT_EQ(CrLfLines(ReadFileBytes(iniPath())), expected);
    // After a write, info_.rec holds the record written.
    EXPECT_EQ(info_.rec, r);

    TDataInfomationRec back;
    ASSERT_TRUE(info_.ReadDataInfo(folder(), back));
    EXPECT_EQ(back, r);
}

TEST_F(DataInfoFileTest, WritingOneSectionLeavesTheOtherAlone) {
    WriteFileBytes(iniPath(), kProductFile);
    TDataInfomationRec r;
    r.status = 10;
    // Writing DATASTS alone replaces that whole section. The operator and share keys go, so the
    // share reads back as 1 and the operator as 0, while DATAINFO is left as the product wrote it.
    ASSERT_TRUE(info_.WriteIniFile(folder(), "DATASTS", r));
    TDataInfomationRec back;
    ASSERT_TRUE(info_.ReadDataInfo(folder(), back));
    EXPECT_EQ(back.status, 10);
    EXPECT_EQ(back.operatorCode, 0);
    EXPECT_EQ(back.shareStatus, 1);
    EXPECT_EQ(back.tradeName, Sjis("株式会社オルヴァン商事"));
    EXPECT_EQ(back.journalCount, 19789);
}

TEST_F(DataInfoFileTest, StateWritesNameTheOperatorOrRemoveIt) {
    WriteFileBytes(iniPath(), kProductFile);

    // A state write takes the operator from AppEnvironment.
    ASSERT_TRUE(info_.SetDataStatus(folder(), 10));
    TDataInfomationRec r;
    info_.ReadDataInfo(folder(), r);
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.operatorCode, 10003);
    EXPECT_EQ(r.operatorName, Sjis("山田太郎"));

    ASSERT_TRUE(info_.SetDataStatus(folder(), 1));
    ASSERT_TRUE(info_.SetShareStatus(folder(), 1));
    const std::string bytes = ReadFileBytes(iniPath());
    // find("OPCODE") also matches SHARE_OPCODE, so its absence shows that both operator keys were
    // removed.
    EXPECT_NE(bytes.find("STATUS=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("SHARE_STATUS=1\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("OPCODE"), std::string::npos);
    EXPECT_EQ(bytes.find("OPERATOR"), std::string::npos);
    // The rest of the file stays as the product wrote it.
    EXPECT_NE(bytes.find("UPDATE_LOCK=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(Sjis("VERSION2=１６版\r\n")), std::string::npos);
}

TEST_F(DataInfoFileTest, AWriteThatCannotCompleteLeavesTheOldFileWhole) {
    WriteFileBytes(iniPath(), kProductFile);
    {
        // No write can get past its first 64 bytes.
        FileSizeLimit limit(64);
        EXPECT_FALSE(info_.SetDataStatus(folder(), 7));
        EXPECT_FALSE(info_.WriteIniFile(folder(), "", TDataInfomationRec{}));
    }
    EXPECT_EQ(ReadFileBytes(iniPath()), kProductFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left behind";
}

TEST_F(DataInfoFileTest, AFileThatIsNotTheProductsReadsAsUnreadable) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        // 257 must not wrap to 1, which would read as free.
        {"state beyond a byte", "[DATASTS]\r\nSTATUS=257\r\n[DATAINFO]\r\nDATAKBN=1\r\n"},
        {"negative state", "[DATASTS]\r\nSTATUS=-1\r\n"},
        {"share state beyond a byte", "[DATASTS]\r\nSHARE_STATUS=513\r\n"},
        {"number beyond 32 bits", "[DATAINFO]\r\nNENDO=99999999999\r\n"},
        {"version part beyond 32 bits", "[DATAINFO]\r\nVERSION1=8.99999999999.0\r\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=\x01", 20)},
        {"another program's file", "[Settings]\r\nSTATUS=1\r\nDATAKBN=1\r\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(iniPath(), c.bytes);
        TDataInfomationRec r;
        // Each of these must fail LoadDataInfoFile.
        EXPECT_FALSE(LoadDataInfoFile(iniPath().string(), r)) << c.what;
        // Read through the data information, the state says unreadable.
        WriteFileBytes(dir_ / "qxacc.fdb", "");
        ASSERT_TRUE(info_.ReadDataInfo(folder(), r)) << c.what;
        EXPECT_EQ(r.status, kDataStatusUnreadable) << c.what;
    }
}

TEST_F(DataInfoFileTest, AFolderInTheFilesPlaceIsUnreadableNotACrash) {
    // A directory stands where the file belongs. Loading and writing both fail, and the directory
    // is left in place.
    std::filesystem::create_directory(iniPath());
    TDataInfomationRec r;
    EXPECT_FALSE(LoadDataInfoFile(iniPath().string(), r));
    EXPECT_FALSE(info_.SetDataStatus(folder(), 2));
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

TEST_F(DataInfoFileTest, LineBreaksInTextsFromTheBooksStayInTheirValue) {
    WriteFileBytes(iniPath(), kProductFile);
    TDataInfomationRec r;
    ASSERT_TRUE(LoadDataInfoFile(iniPath().string(), r));
    r.status = 1;
    // Every CR or LF byte is written as one space: "A\r\n[DATASTS]" reads back as "A  [DATASTS]".
    // No injected section or key starts a line, and the status stays 1.
    r.dataListName = "A\r\n[DATASTS]\r\nSTATUS=3";
    r.operatorName = "B\nSTATUS=3";
    r.tradeName = "C\r[X]";
    ASSERT_TRUE(info_.WriteIniFile(folder(), "", r));

    TDataInfomationRec back;
    ASSERT_TRUE(LoadDataInfoFile(iniPath().string(), back));
    EXPECT_EQ(back.status, 1);
    EXPECT_EQ(back.dataListName, "A  [DATASTS]  STATUS=3");
    EXPECT_EQ(back.tradeName, "C [X]");
    const std::string bytes = ReadFileBytes(iniPath());
    EXPECT_EQ(bytes.find("\r\n[DATASTS]\r\nSTATUS=3"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\n[X]"), std::string::npos);
}

TEST_F(DataInfoFileTest, OtherModesLeaveTheFileAlone) {
    // In client/server mode, both writes report success yet create no file.
    info_.connectionMode = ConnectionMode::ClientServer;
    EXPECT_TRUE(info_.SetDataStatus(folder(), 2));
    EXPECT_TRUE(info_.WriteIniFile(folder(), "", TDataInfomationRec{}));
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(DataInfoFileTest, MarkSharedWritesOnlyAChange) {
    WriteFileBytes(iniPath(), kProductFile);
    // MarkShared returns true only when the state changes. The file already holds 2, so this call
    // writes nothing. Setting 1 clears the share operator, and setting 2 records the current
    // operator, 10003.
    EXPECT_FALSE(info_.MarkShared(folder(), 2));
    EXPECT_TRUE(info_.MarkShared(folder(), 1));
    TDataInfomationRec r;
    info_.ReadDataInfo(folder(), r);
    EXPECT_EQ(r.shareStatus, 1);
    EXPECT_EQ(r.shareOperatorCode, 0);
    EXPECT_TRUE(info_.MarkShared(folder(), 2));
    info_.ReadDataInfo(folder(), r);
    EXPECT_EQ(r.shareStatus, 2);
    EXPECT_EQ(r.shareOperatorCode, 10003);
}

}  // namespace
}  // namespace rendo
