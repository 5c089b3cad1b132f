// "更新" in the data selection on copies of the demo data sets, each listed
// in a row of its own: the list is made to agree with what the folders hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "datalist/DataSentakuController.h"
#include "db/DataInfomationFile.h"
#include "db/SettingsRegistrySysDef.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

const std::vector<std::string> kWizardParams = {"SyoriType=3", "JyokenSet=1",    "DataType=-13",
                                                "CodeType=0",  "DataVerMajor=8", "FormStyle=2"};

class DataListRepairTest : public test::DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        UseSystemDatabase(test::DemoSystemDatabase());
        demo_ = test::DemoSystemDatabase().parent_path();
        AppEnvironment().systemFolder = demo_.string();
        ASSERT_TRUE(fnGetSysDef());
        AppEnvironment().dataFolder.clear();
    }

    // A copy of a demo data set folder (with its members) under the test's
    // own folder, listed in the row of code instead of the original.
    fs::path Copy(const std::string& from, const std::string& name) {
        const fs::path to = dir_.path() / name;
        fs::copy(demo_ / from, to, fs::copy_options::recursive);
        return to;
    }
    void List(const std::string& code, const fs::path& folder, const std::string& extra = "") {
        Exec({"UPDATE DATALIST SET PASNAME='" + folder.string() + "'" + extra +
              " WHERE DATACODE='" + code + "'"});
    }
    static void Overwrite(const fs::path& db) {
        std::string bytes = ReadFileBytes(db);
        std::fill(bytes.begin() + static_cast<long>(bytes.size() / 8), bytes.end(), '\0');
        WriteFileBytes(db, bytes);
    }
    void Refresh() {
        TDataSentakuController c;
        ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
        messages_.setNextAnswer(mrYes);
        EXPECT_EQ(c.Refresh(), SentakuRefreshResult::Done);
    }
    std::string Column(const std::string& column, const std::string& code) {
        return QueryText("SELECT " + column + " FROM DATALIST WHERE DATACODE='" + code + "'");
    }

    fs::path demo_;
};

TEST_F(DataListRepairTest, EachRowAgreesWithItsFolderAfterwards) {
    // Read again: a stale name gives way to the books'.
    List("0003", Copy("0003", "reread"), ", ENTTEXT='古い名前'");
    // Gone: only the information file is left of the data set.
    const fs::path gone = dir_.path() / "gone";
    fs::create_directories(gone);
    fs::copy_file(demo_ / "0001" / "qxacc.ini", gone / "qxacc.ini");
    List("0001", gone);
    // Unreachable: the place of the folder is not there (a share not
    // mounted), which says nothing of the data set.
    const fs::path unmounted = dir_.path() / "unmounted" / "0101";
    List("0101", unmounted);
    const std::string unmountedName = Column("ENTTEXT", "0101");
    // Broken books.
    const fs::path broken = Copy("0002", "broken");
    Overwrite(broken / "qxacc.fdb");
    List("0002", broken);
    // Merged: one member gone, one new, one whose books are garbage.
    const fs::path merged = Copy("0008", "merged");
    fs::remove_all(merged / "0002");
    fs::copy(demo_ / "0003", merged / "0003", fs::copy_options::recursive);
    fs::create_directories(merged / "0004");
    WriteFileBytes(merged / "0004" / "qxacc.fdb", std::string(8192, 'x'));
    List("G100", merged);
    const int mergedRec = QueryInt("SELECT REC FROM DATALIST WHERE DATACODE='G100'");

    Refresh();

    EXPECT_EQ(Column("ENTTEXT", "0003"), "株式会社ひかりテック");

    const int goneRows = QueryInt("SELECT COUNT(*) FROM DATALIST WHERE PASNAME='" + gone.string() +
                                  "' AND ENTTEXT='' AND SHOUGOU=''");
    EXPECT_EQ(goneRows, 1) << "a slot whose data set is gone is blank again";
    EXPECT_FALSE(fs::exists(gone / "qxacc.ini"));
    EXPECT_FALSE(unmountedName.empty());
    EXPECT_EQ(Column("ENTTEXT", "0101"), unmountedName) << "a row out of reach is kept";

    EXPECT_EQ(QueryInt("SELECT DATA_STATUS FROM DATALIST WHERE PASNAME='" + broken.string() + "'"),
              1);

    struct Member {
        std::string folder;
        int status;
        std::string name;  // UTF-8, empty: whatever its books say
    };
    const Member expected[] = {
        {(merged / "0001").string(), 0, ""},
        {(merged / "0003").string(), 0, "株式会社ひかりテック"},
        {(merged / "0004").string(), 1, "破損データ"},
    };
    for (int i = 0; i < 3; ++i) {
        const std::string where = " FROM CHILD_DATALIST WHERE REC=" + std::to_string(mergedRec) +
                                  " AND ROWNO=" + std::to_string(i + 1);
        SCOPED_TRACE(expected[i].folder);
        EXPECT_EQ(QueryText("SELECT PASNAME" + where), expected[i].folder);
        EXPECT_EQ(QueryInt("SELECT DATA_STATUS" + where), expected[i].status);
        EXPECT_EQ(QueryInt("SELECT GASSAN" + where), 10);
        if (!expected[i].name.empty()) {
            EXPECT_EQ(QueryText("SELECT ENTTEXT" + where), expected[i].name);
        }
    }
    EXPECT_EQ(
        QueryInt("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=" + std::to_string(mergedRec) +
                 " AND PASNAME='" + (merged / "0002").string() + "'"),
        0)
        << "a member that is gone is no member";
}

// A shared data set this operator holds: its renewed row goes back to the
// server's list and into the area's information.
TEST_F(DataListRepairTest, ASharedRowHeldIsWrittenBackToTheServer) {
    const fs::path area = demo_.parent_path().parent_path() / "share" / "vadadorozor" / "sv0001";
    const fs::path server = dir_.path() / "share" / "sv0001";
    fs::create_directories(server.parent_path());
    fs::copy(area, server, fs::copy_options::recursive);
    // The working copy beside a system folder of the test's own.
    const fs::path sys = dir_.path() / "sys";
    const int rec = QueryInt("SELECT REC FROM DATALIST WHERE DATACODE='S001'");
    char slot[8];
    std::snprintf(slot, sizeof slot, "%.4d", rec);
    fs::create_directories(sys);
    fs::copy(server, sys / slot, fs::copy_options::recursive);
    AppEnvironment().systemFolder = sys.string();
    List("S001", server, ", KYOYULOCK=1, ENTTEXT='古い名前'");
    TDataInfomationRec info;
    ASSERT_TRUE(LoadDataInfoFile(DataInfoFilePath(server.string()), info));
    info.dataListName = Utf8ToSjis("古い名前");
    ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(server.string()), "", info));

    Refresh();

    const std::string name = Column("ENTTEXT", "S001");
    EXPECT_NE(name, "古い名前");
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(
        QueryText("SELECT ENTTEXT FROM SERVERDATALIST WHERE PASNAME='" + server.string() + "'"),
        name);
    TDataInfomationRec onServer;
    ASSERT_TRUE(LoadDataInfoFile(DataInfoFilePath(server.string()), onServer));
    EXPECT_EQ(SjisToUtf8(onServer.dataListName), name);
}

}  // namespace
}  // namespace rendo
