// The data selection on demo books in a folder with a Japanese name: the
// system database keeps the data list's paths as Shift_JIS, the file system
// names the folders in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "ServerDemoBooks.h"
#include "datalist/DataSentakuController.h"
#include "db/SettingsRegistrySysDef.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kWizardParams = {"SyoriType=3", "JyokenSet=1",    "DataType=-13",
                                                "CodeType=0",  "DataVerMajor=8", "FormStyle=2"};

class SentakuFolderNameTest : public test::DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        const fs::path db = test::DemoSystemDatabaseInJapaneseFolder();
        UseSystemDatabase(db);
        AppEnvironment().systemFolder = db.parent_path().string();
        AppEnvironment().dataRootFolder = db.parent_path().parent_path().string();
        ASSERT_TRUE(fnGetSysDef());
        AppEnvironment().dataFolder.clear();
    }

    static int RowOfCode(const TDataSentakuController& c, const std::string& code) {
        for (int i = 0; i < c.RowCount(); ++i)
            if (c.Row(i).DATACODE == code && !c.IsChild(i)) return i;
        return -1;
    }
    static std::string Slot(const std::string& name) {
        return (test::DemoSystemDatabaseInJapaneseFolder().parent_path() / name).string();
    }
};

TEST_F(SentakuFolderNameTest, RowsNameTheirFoldersAsTheFileSystemDoes) {
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    const int first = RowOfCode(c, "0001");
    ASSERT_GE(first, 0);
    EXPECT_EQ(c.Row(first).PASNAME, Slot("0001"));
    EXPECT_EQ(c.Row(first).DataFolder, Slot("0001"));
    EXPECT_EQ(c.Cells(first)[static_cast<int>(SentakuColumn::Folder)], "~/0001");
    // Members of a merged data set, and a data set kept on the shared drive.
    bool members = false;
    for (int i = 0; i < c.RowCount(); ++i) {
        if (!c.IsChild(i)) continue;
        members = true;
        EXPECT_TRUE(fs::is_directory(c.Row(i).DataFolder)) << c.Row(i).DataFolder;
    }
    EXPECT_TRUE(members);
    const int shared = RowOfCode(c, "S001");
    ASSERT_GE(shared, 0);
    const std::string common =
        fs::path(AppEnvironment().dataRootFolder).parent_path().parent_path().string();
    EXPECT_EQ(c.Cells(shared)[static_cast<int>(SentakuColumn::Folder)].rfind(common + "/", 0), 0u)
        << c.Cells(shared)[static_cast<int>(SentakuColumn::Folder)];
    EXPECT_TRUE(fs::is_directory(c.Row(shared).PASNAME)) << c.Row(shared).PASNAME;
}

TEST_F(SentakuFolderNameTest, AChosenRowIsOpenedAndKeptForTheNextSelection) {
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    c.SetCurrent(RowOfCode(c, "0002"));
    EXPECT_EQ(c.Select(), SentakuSelectResult::Chosen);
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0002"));
    EXPECT_EQ(AppEnvironment().dataListPath, Slot("0002"));
    c.Close();

    // The operator's last data folder goes into the books and comes back.
    AppEnvironment().dataFolder.clear();
    ASSERT_TRUE(fnGetSysDef());
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0002"));
    TDataSentakuController again;
    ASSERT_EQ(again.Open(kWizardParams), SentakuOpenResult::Loaded);
    EXPECT_EQ(again.Current(), RowOfCode(again, "0002"));

    // Found by its path, as the list is searched for a folder.
    TDataListRec byPath;
    byPath.PASNAME = Slot("0002");
    ASSERT_TRUE(ctl_.GetDataListRecord(1, byPath, true));
    EXPECT_EQ(byPath.REC, 2);
    EXPECT_TRUE(ctl_.IsDataPathToroku(Slot("0002")));
}

// The same books below the database server's data root, in client/server
// mode: the folder is checked through the server's file procedures and the
// lock through the list, both given the stored form.
class ServerSentakuFolderNameTest : public test::ServerDemoBooksTest {
protected:
    static void SetUpTestSuite() {
        BooksFolder() = "帳簿データ";
        ServerDemoBooksTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        ServerDemoBooksTest::TearDownTestSuite();
        BooksFolder().clear();
    }
};

TEST_F(ServerSentakuFolderNameTest, ARowIsChosenAndItsLockIsRead) {
    const std::string folder = (SystemFolder() / "0002").string();
    TDataSentakuController c;
    ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
    int row = -1;
    for (int i = 0; i < c.RowCount(); ++i)
        if (!c.IsChild(i) && c.Row(i).REC == 2) row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(c.Row(row).DataFolder, folder);
    EXPECT_EQ(c.Cells(row)[static_cast<int>(SentakuColumn::Folder)], "~/0002");
    c.SetCurrent(row);
    EXPECT_EQ(c.Select(), SentakuSelectResult::Chosen);
    EXPECT_TRUE(messages_.texts().empty()) << ::testing::PrintToString(messages_.texts());
    EXPECT_EQ(AppEnvironment().dataFolder, folder);

    // Locked by another operator in the list: the selection says so.
    Exec({"UPDATE DATALIST SET DATALOCK=20 WHERE REC=2"});
    EXPECT_EQ(c.Select(), SentakuSelectResult::Refused);
    ASSERT_EQ(messages_.messages().size(), 1u);
    const Message& box = messages_.messages()[0];
    EXPECT_EQ(box.text, "このデータは、データロック中のため処理が行えません。");
    ASSERT_GE(box.lines.size(), 2u);
    EXPECT_EQ(box.lines[1].text, "　" + folder);
}

}  // namespace
}  // namespace rendo
