// Taking a row in the selection and cancelling it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "datalist/DataSentakuChoice.h"
#include "db/DataInfomationFile.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

// The message expected for a slot folder that holds no data file. It ends in "\r" just as the
// message box receives it.
const std::string kNoData = "このフォルダには財務データがありません。\r";

// The shared fixture provides the slot folders, the captured messages_ and the temporary dir_.
class ChoiceTest : public test::DataListFixture {
protected:
    // A data set in slot folder rec with the given state.
    std::string DataSet(int rec, int status) {
        // Builds a full data set: the folder, a dummy data file and an info file carrying the
        // given status. EXPECT_TRUE is used instead of ASSERT because gtest allows ASSERT only in
        // functions returning void.
        const std::string folder = Slot(rec);
        fs::create_directories(folder);
        WriteFileBytes(DataFilePath(folder), "books");
        TDataInfomationRec info;
        info.status = static_cast<std::uint8_t>(status);
        EXPECT_TRUE(SaveDataInfoFile(DataInfoFilePath(folder), "", info));
        return folder;
    }
    // PASNAME and DataFolder get the same folder, so either one can be compared with Slot(n) after
    // a choice.
    TDataListRec Row(const std::string& folder) {
        TDataListRec row;
        row.PASNAME = folder;
        row.DataFolder = folder;
        return row;
    }
};

// Status 1 counts as usable. Choosing a row sets both the data folder and the data-list path, and
// shows no message.
TEST_F(ChoiceTest, AUsableRowBecomesTheCurrentDataSet) {
    TDataListRec row = Row(DataSet(1, 1));
    EXPECT_EQ(SelectDataRow(row, false), RowChoice::Chosen);
    EXPECT_EQ(AppEnvironment().dataFolder, Slot(1));
    EXPECT_EQ(AppEnvironment().dataListPath, Slot(1));
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(ChoiceTest, RefusedRowsLeaveTheCurrentDataSetAlone) {
    // This sentinel value shows that none of the refused, damaged or blank rows below replaces the
    // current data folder.
    AppEnvironment().dataFolder = "/before";
    TDataListRec empty = Row(Slot(2));
    EXPECT_EQ(SelectDataRow(empty, false), RowChoice::Refused);
    TDataListRec shared = Row(DataSet(3, 1));
    shared.NETDRIVE = 1;
    EXPECT_EQ(SelectDataRow(shared, false), RowChoice::Refused);
    TDataListRec damaged = Row(DataSet(4, 10));
    EXPECT_EQ(SelectDataRow(damaged, false), RowChoice::Damaged);
    // Status 10 gives Damaged and writes 1 back into the row's DATA_STATUS. That is why the row is
    // passed as a non-const reference.
    EXPECT_EQ(damaged.DATA_STATUS, 1);
    TDataListRec blank = Row(" ");
    // A blank folder name returns Blank without a message, and so does the damaged row. Only two
    // messages are expected: the empty slot and the shared row.
    EXPECT_EQ(SelectDataRow(blank, false), RowChoice::Blank);
    EXPECT_EQ(AppEnvironment().dataFolder, "/before");
    EXPECT_EQ(messages_.texts(),
              (std::vector<std::string>{kNoData,
                                        "このデータは、共有サーバーに保管されています。\r"
                                        "共有取得を実行してから選択して下さい。"}));
    // With automatic sharing the wizard fetches it itself.
    EXPECT_EQ(SelectDataRow(shared, true), RowChoice::Chosen);
}

TEST_F(ChoiceTest, AnInUseDataSetIsRefusedStandAloneWithTheHint) {
    TDataListRec row = Row(DataSet(5, 2));
    EXPECT_EQ(SelectDataRow(row, false), RowChoice::Refused);
    ASSERT_EQ(messages_.texts().size(), 1u);
    const std::string box = messages_.texts()[0];
    // Only the start of the text is matched, because the box goes on with the hint.
    EXPECT_NE(box.find("このデータは、使用中のため処理が行えません。\r前回、異常終了した場合は"),
              std::string::npos);
}

// One blocking status and the reason text it should produce.
struct RefusedStateCase {
    int status;
    const char* text;
};

// A data set another run holds is refused in the titled status box: the
// reason in red over the folder and the operator who holds it.
TEST_F(ChoiceTest, ARefusedStateIsShownInTheStatusBoxWithTheFolderAndItsHolder) {
    // Statuses 2, 3 and 4 each block the choice and each have their own reason.
    const RefusedStateCase cases[] = {
        {2,
         "このデータは、使用中のため処理が行えません。\r前回、異常終了した場合は情報ボタンを押して"
         "データの状態をクリアして下さい。"},
        {3, "このデータは、データロック中のため処理が行えません。"},
        {4, "このデータは、保存中のため処理が行えません。"},
    };
    for (const RefusedStateCase& c : cases) {
        // Slots 12, 13 and 14 keep the three cases in separate folders.
        const std::string folder = Slot(10 + c.status);
        fs::create_directories(folder);
        WriteFileBytes(DataFilePath(folder), "books");
        TDataInfomationRec info;
        info.status = static_cast<std::uint8_t>(c.status);
        info.operatorCode = 100000012;
        info.operatorName = Utf8ToSjis("経理一郎");
        ASSERT_TRUE(SaveDataInfoFile(DataInfoFilePath(folder), "", info));
        // Clearing the messages before each case lets the size check count only this case's box.
        messages_.clear();
        TDataListRec row = Row(folder);
        EXPECT_EQ(SelectDataRow(row, false), RowChoice::Refused) << c.status;
        ASSERT_EQ(messages_.messages().size(), 1u) << c.status;
        const Message& box = messages_.messages()[0];
        EXPECT_EQ(box.form, MessageForm::List) << c.status;
        EXPECT_EQ(box.caption, "選択データの状態") << c.status;
        EXPECT_EQ(box.text, c.text) << c.status;
        // The reason text is drawn in colour 255, which the comment above calls red.
        EXPECT_EQ(box.textColour, 255) << c.status;
        std::vector<std::string> lines;
        for (const MessageLine& l : box.lines) lines.push_back(l.text);
        EXPECT_EQ(lines, (std::vector<std::string>{"【データフォルダ】", "　" + folder, "",
                                                   "【オペレータ】", "　12", "", "【オペレータ名】",
                                                   "　経理一郎"}))
            << c.status;
    }
}

TEST_F(ChoiceTest, CancellingRestoresThePreviousDataSetOrSaysItIsGone) {
    const std::string previous = DataSet(6, 1);
    AppEnvironment().dataFolder = "/chosen";
    AppEnvironment().dataListPath = "/chosen";
    // Cancel returns 2 in every branch. When the previous folder still exists, it becomes the data
    // folder again and the data-list path is cleared.
    EXPECT_EQ(CancelDataSelection(previous), 2);
    EXPECT_EQ(AppEnvironment().dataFolder, previous);
    EXPECT_EQ(AppEnvironment().dataListPath, "");

    fs::remove_all(previous);
    AppEnvironment().dataFolder = "/chosen";
    // After the folder is removed, the data folder stays as it was and the deleted message is
    // shown once.
    EXPECT_EQ(CancelDataSelection(previous), 2);
    EXPECT_EQ(AppEnvironment().dataFolder, "/chosen");
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"前回、選択したデータは削除されています。\r"});
    // An empty previous folder adds no message, so the count stays at 1.
    EXPECT_EQ(CancelDataSelection(""), 2);
    EXPECT_EQ(messages_.texts().size(), 1u);
}

}  // namespace
}  // namespace rendo
