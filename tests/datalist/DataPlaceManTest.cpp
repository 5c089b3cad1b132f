// Data places on the server's system database of the demo books: naming,
// renaming, deleting and ordering them, with the folder work done by the
// server's file procedures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServerDemoBooks.h"
#include "controls/Message.h"
#include "datalist/DataPlaceMan.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ServerDemoBooksTest;

// The place API takes and returns names in Shift JIS (Names converts them back with SjisToUtf8),
// so UTF-8 literals are converted before they are typed into the dialog or compared with stored
// values.
std::string Sjis(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// The limit is inclusive: a folder of exactly forty bytes still names place 0 after itself, and
// one more byte ('y') switches it to the standard name.
TEST(DefaultPlacesTest, PlaceZeroIsTheSystemFolderOrTheStandardNameBeyondFortyBytes) {
    struct Case {
        std::string folder;
        std::string name0;
    };
    const std::string forty(40, 'x');
    const Case cases[] = {
        {"/srv/DATA", "/srv/DATA"},
        {forty, forty},
        {forty + "y", Sjis("標準の場所")},
    };
    for (const Case& c : cases) {
        const TDataPlaceList places = DefaultPlaces(c.folder);
        // One entry per REC 0 through 99, with place 0 at index 0.
        ASSERT_EQ(places.size(), 100u);
        EXPECT_EQ(places[0].NAME, c.name0) << c.folder;
        EXPECT_EQ(places[0].PATH, c.folder);
        // No separator: a folder ending in DATA gives DATA01 .. DATA99.
        EXPECT_EQ(places[1].PATH, c.folder + "01");
        EXPECT_EQ(places[99].PATH, c.folder + "99");
        // Each numbered place starts unnamed and sits one position past its REC, so rec 1 is at 2
        // and rec 99 at 100.
        for (int rec = 1; rec < 100; ++rec) {
            EXPECT_EQ(places[rec].REC, rec);
            EXPECT_EQ(places[rec].ORDERKBN, rec + 1);
            EXPECT_TRUE(places[rec].NAME.empty()) << rec;
        }
    }
}

class DataPlaceManTest : public ServerDemoBooksTest {
protected:
    // The names of the listed places, UTF-8, in list order.
    std::vector<std::string> Names(TDataPlaceMan& man) {
        std::vector<std::string> names;
        // Converting back to UTF-8 lets the expectations be written as plain literals.
        for (const std::string& n : man.PlaceNames()) names.push_back(SjisToUtf8(n));
        return names;
    }
    int Order(int rec) {
        return QueryInt("SELECT ORDERKBN FROM DATAPLACEMAN WHERE REC=" + std::to_string(rec));
    }
    std::string Name(int rec) {
        return QueryText("SELECT NAME FROM DATAPLACEMAN WHERE REC=" + std::to_string(rec));
    }
    // The controller opened on place rec.
    void OpenOn(int rec) {
        // Place rec must be the row the dialog selects, or the F-key captions and actions below
        // would apply to another place.
        ASSERT_TRUE(dialog_.Open(rec));
        ASSERT_EQ(dialog_.Row(dialog_.Current()).REC, rec);
    }
    void TearDown() override {
        // A skipped case (no server) made no books.
        std::error_code ec;
        if (!IsSkipped())
            for (int place : {3, 4}) fs::remove_all(PlaceFolder(place), ec);
        ServerDemoBooksTest::TearDown();
    }

    TDataPlaceController dialog_;
};

TEST_F(DataPlaceManTest, TheDropDownListsTheNamedPlacesInOrder) {
    TDataPlaceMan man;
    // Only places 0, 1 and 2 of the demo books have names, and the drop-down lists them in order.
    EXPECT_EQ(Names(man), (std::vector<std::string>{"標準の場所", "北浜事務所", "保管用"}));
    // PlaceRecAt and PlacePathAt take a drop-down index, while PlacePathOf and PlaceIndexOf take a
    // REC; index 3 is past the three entries, so it gives -1.
    EXPECT_EQ(man.PlaceRecAt(1), 1);
    EXPECT_EQ(man.PlacePathAt(1), PlaceFolder(1));
    EXPECT_EQ(man.PlacePathOf(0), SystemFolder().string());
    EXPECT_EQ(man.PlaceRecAt(3), -1);
    EXPECT_EQ(man.PlaceIndexOf(5), -1) << "an unnamed place is not in the drop-down";
    EXPECT_EQ(man.PlacePathOf(5), "");
}

TEST_F(DataPlaceManTest, AnEmptyTableIsFilledWithTheDefaultPlaces) {
    // Both tables are emptied so that LoadPlaces finds no place rows at all.
    Exec({"DELETE FROM DATALIST_EX", "DELETE FROM DATAPLACEMAN"});
    TDataPlaceMan man;
    ASSERT_TRUE(man.LoadPlaces(false));
    ASSERT_EQ(man.Places().size(), 100u);
    EXPECT_EQ(SjisToUtf8(man.Places()[0].NAME), "標準の場所");
    EXPECT_EQ(man.Places()[42].PATH, PlaceFolder(42));
    // Of the hundred rows written, only place 0 gets a name.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATAPLACEMAN WHERE NAME<>''"), 1);
    EXPECT_EQ(Names(man), (std::vector<std::string>{"標準の場所"}));
}

TEST_F(DataPlaceManTest, NamingAPlaceMakesItsFolderOnTheServerAndItsSlots) {
    ASSERT_FALSE(fs::exists(PlaceFolder(3)));
    // Place 3 is unnamed, so only F2 (create) is offered.
    OpenOn(3);
    EXPECT_EQ(dialog_.F2Caption(), "F2:新規作成");
    EXPECT_EQ(dialog_.F3Caption(), "F3:");
    EXPECT_EQ(dialog_.F5Caption(), "F5:");
    // The leading full-width space and the trailing ASCII space are trimmed from the stored name.
    ASSERT_EQ(dialog_.Create(Sjis("　第三事務所 ")), PlaceAction::Saved);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_TRUE(fs::is_directory(PlaceFolder(3)));
    EXPECT_EQ(Name(3), "第三事務所");
    // Naming also makes the place's slots in DATALIST_EX, up to REC 120, each with a four-digit
    // folder under the place's folder.
    EXPECT_EQ(QueryText("SELECT PASNAME FROM DATALIST_EX WHERE DATAPLACEREC=3 AND REC=120"),
              PlaceFolder(3) + "/0120");
    EXPECT_EQ(QueryInt("SELECT MAX(REC) FROM DATALIST_EX WHERE DATAPLACEREC=3"), 120);
    // The named row now offers renaming and deleting.
    EXPECT_EQ(dialog_.Row(dialog_.Current()).REC, 3);
    EXPECT_EQ(dialog_.F2Caption(), "F2:");
    EXPECT_EQ(dialog_.F5Caption(), "F5:削除");
}

TEST_F(DataPlaceManTest, AFolderAlreadyOnTheServerIsSaidAndThePlaceStillNamed) {
    // The folder exists before the place is named, so creation says so once but still names the
    // place and makes its 120 slots.
    fs::create_directories(PlaceFolder(4));
    OpenOn(4);
    ASSERT_EQ(dialog_.Create(Sjis("既存")), PlaceAction::Saved);
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"既にデータサーバーにフォルダが作成されています。"});
    EXPECT_EQ(Name(4), "既存");
    EXPECT_EQ(QueryInt("SELECT MAX(REC) FROM DATALIST_EX WHERE DATAPLACEREC=4"), 120);
}

TEST_F(DataPlaceManTest, ABlankOrCancelledNameChangesNothing) {
    struct Case {
        int rec;
        bool rename;
        std::optional<std::string> typed;
        PlaceAction result;
        bool said;
    };
    // typed is nullopt when the input box is cancelled; a name made only of full-width or ASCII
    // spaces is refused with a message, while a cancel is declined silently.
    const Case cases[] = {
        {3, false, Sjis("　 　"), PlaceAction::Refused, true},
        {3, false, std::nullopt, PlaceAction::Declined, false},
        {1, true, Sjis("　"), PlaceAction::Refused, true},
        {1, true, std::nullopt, PlaceAction::Declined, false},
        // F2 does nothing on a named row, F3 nothing on an unnamed one.
        {1, false, Sjis("別名"), PlaceAction::Declined, false},
        {3, true, Sjis("別名"), PlaceAction::Declined, false},
    };
    for (const Case& c : cases) {
        messages_.clear();
        OpenOn(c.rec);
        const PlaceAction r = c.rename ? dialog_.Rename(c.typed) : dialog_.Create(c.typed);
        EXPECT_EQ(r, c.result) << c.rec << c.rename;
        EXPECT_EQ(messages_.shown("名称が入力されていません。"), c.said) << c.rec << c.rename;
        // After every case place 1 keeps its name, place 3 stays unnamed and no folder is made for
        // it.
        EXPECT_EQ(Name(1), "北浜事務所");
        EXPECT_EQ(Name(3), "");
        EXPECT_FALSE(fs::exists(PlaceFolder(3)));
    }
}

TEST_F(DataPlaceManTest, TheStandardPlaceIsRenamedButNeverDeleted) {
    // Place 0 has no F5 action, so Delete is declined; the rename box starts with the current
    // name.
    OpenOn(0);
    EXPECT_EQ(dialog_.F5Caption(), "F5:");
    EXPECT_EQ(dialog_.Delete(), PlaceAction::Declined);
    ASSERT_EQ(dialog_.RenameInput()->text, Sjis("標準の場所"));
    ASSERT_EQ(dialog_.Rename(Sjis("本社")), PlaceAction::Saved);
    EXPECT_EQ(Name(0), "本社");
    // Renaming place 0 leaves its data-list rows 1 to 120 where they are.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST WHERE REC<=120"), 120);
}

TEST_F(DataPlaceManTest, APlaceHoldingADataSetIsNotDeleted) {
    OpenOn(1);
    // Place 1 holds data set REC 1, so the delete is refused with a two-line message and the place
    // and its slot stay as they were.
    EXPECT_EQ(dialog_.Delete(), PlaceAction::Refused);
    ASSERT_EQ(messages_.messages().size(), 1u);
    const Message& m = messages_.messages()[0];
    EXPECT_EQ(m.form, MessageForm::MultiLine);
    EXPECT_EQ(m.lines.at(0).text,
              "このフォルダ配下には会計データが存在しているため削除することが出来ません。");
    EXPECT_EQ(m.lines.at(1).text,
              "どうしても削除を行いたい場合は、配下の会計データをすべて削除してから処理して"
              "下さい。");
    EXPECT_EQ(Name(1), "北浜事務所");
    EXPECT_EQ(QueryText("SELECT ENTTEXT FROM DATALIST_EX WHERE DATAPLACEREC=1 AND REC=1"),
              "北浜商事株式会社");
}

TEST_F(DataPlaceManTest, DeletingAnEmptyPlaceAsksThenDropsItsSlotsAndKeepsItsFolder) {
    struct Case {
        int answer;
        PlaceAction result;
        const char* name;
        int slots;
    };
    // Cancel keeps the name and all 120 slots; OK clears the name and drops every slot; the folder
    // stays either way.
    for (const Case& c : {Case{mrCancel, PlaceAction::Declined, "保管用", 120},
                          Case{mrOk, PlaceAction::Saved, "", 0}}) {
        messages_.clear();
        OpenOn(2);
        messages_.setNextAnswer(c.answer);
        EXPECT_EQ(dialog_.Delete(), c.result);
        EXPECT_EQ(messages_.texts(),
                  std::vector<std::string>{"[保管用]を削除します。よろしいですか？"});
        EXPECT_EQ(Name(2), c.name);
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC=2"), c.slots);
        EXPECT_TRUE(fs::is_directory(PlaceFolder(2)));
    }
}

TEST_F(DataPlaceManTest, MovingARowWritesOnlyThePositionsThatChanged) {
    // A gap in the stored positions shows which rows were written.
    Exec({"UPDATE DATAPLACEMAN SET ORDERKBN=ORDERKBN+10 WHERE REC>=50"});
    OpenOn(1);
    // A row written from the dialog's copy would lose this name again.
    Exec({"UPDATE DATAPLACEMAN SET NAME='他の端末' WHERE REC=5"});
    EXPECT_TRUE(dialog_.CanMoveUp());
    // The current row, REC 1 at index 1, swaps with REC 0 above it; REC 2 keeps position 3.
    ASSERT_EQ(dialog_.MoveUp(), PlaceAction::Saved);
    // The move writes positions only, so the name set behind the dialog's back survives.
    EXPECT_EQ(Name(5), "他の端末");
    EXPECT_EQ(dialog_.Current(), 0);
    EXPECT_EQ(dialog_.Row(0).REC, 1);
    EXPECT_FALSE(dialog_.CanMoveUp());
    EXPECT_EQ(Order(1), 1);
    EXPECT_EQ(Order(0), 2);
    EXPECT_EQ(Order(2), 3);
    // Rows below the gap were renumbered from the top.
    EXPECT_EQ(Order(50), 51);
    // REC 99 returns from 110 to 100, so every row from REC 50 onward was rewritten.
    EXPECT_EQ(Order(99), 100);

    // The last row cannot move down, and MoveDown is declined with no write.
    dialog_.SetCurrent(dialog_.RowCount() - 1);
    EXPECT_FALSE(dialog_.CanMoveDown());
    EXPECT_EQ(dialog_.MoveDown(), PlaceAction::Declined);
    dialog_.SetCurrent(0);
    // Row 0 now holds REC 1; moving it down restores the original order, and the selection follows
    // it to index 1.
    ASSERT_EQ(dialog_.MoveDown(), PlaceAction::Saved);
    EXPECT_EQ(dialog_.Current(), 1);
    EXPECT_EQ(Order(0), 1);
    EXPECT_EQ(Order(1), 2);
    TDataPlaceMan man;
    // A fresh TDataPlaceMan reads the stored order, and REC 5, now named, shows after place 2.
    EXPECT_EQ(Names(man),
              (std::vector<std::string>{"標準の場所", "北浜事務所", "保管用", "他の端末"}));
}

}  // namespace
}  // namespace rendo
