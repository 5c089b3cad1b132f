// Loading the data list: the seven sort orders with blank slots last, the
// child rows, and the folder each row is used from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataListFixture.h"
#include "datalist/DataListRec.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

using test::DataListFixture;

// Lists the REC of each loaded row in its loaded order, so that a sort can be compared as a
// sequence.
std::vector<int> Recs(const TDataSentakuRecArray& rows) {
    std::vector<int> recs;
    for (const auto& r : rows) recs.push_back(r.REC);
    return recs;
}

// Eight slots: 2, 3, 5 and 7 named, each key ordering them differently;
// blank slot 6 has a path that sorts before the others.
class ExecuteTest : public DataListFixture {
protected:
    void SetUp() override {
        DataListFixture::SetUp();
        // Slots 1 to 8 exist, and 1, 4, 6 and 8 keep a blank name. The mixed-case paths of the
        // named slots show how the path key orders them.
        MakeSlots(8);
        Exec({
            "UPDATE DATALIST SET ENTTEXT='B', NENDO=5, KISHU='2020-04-01', PASNAME='/x/zeta', "
            "VER_MAJOR=8, VER_MINOR1=0, VER_MINOR2=1, DATACODE='C3' WHERE REC=2",
            "UPDATE DATALIST SET ENTTEXT='A', NENDO=3, KISHU='2022-04-01', PASNAME='/x/Beta', "
            "VER_MAJOR=8, VER_MINOR1=1, VER_MINOR2=0, DATACODE='C1' WHERE REC=3",
            "UPDATE DATALIST SET ENTTEXT='B', NENDO=7, KISHU='2019-01-01', PASNAME='/x/alpha', "
            "VER_MAJOR=7, VER_MINOR1=9, VER_MINOR2=9, DATACODE='C2' WHERE REC=5",
            "UPDATE DATALIST SET ENTTEXT='C', NENDO=4, KISHU='2021-04-01', PASNAME='/x/GAMMA', "
            "VER_MAJOR=8, VER_MINOR1=0, VER_MINOR2=0, DATACODE='C4' WHERE REC=7",
            "UPDATE DATALIST SET PASNAME='/a/first' WHERE REC=6",
        });
    }
};

TEST_F(ExecuteTest, EverySortKeyInBothDirectionsPutsBlankSlotsLast) {
    struct Case {
        int key;
        bool descending;
        std::vector<int> recs;
    };
    // Traced through the data: key 1 is REC, 2 name, 3 NENDO, 4 KISHU, 5 path, 6 version and 7
    // code. In every case the blank slots follow the named ones and are sorted among themselves in
    // the same direction, so under key 5 slot 6 with '/a/first' leads them ascending and closes
    // them descending. The paths order as alpha, Beta, GAMMA, zeta, so case is ignored. The two
    // 'B' names keep 5 before 2 in both directions.
    const Case cases[] = {
        {1, false, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, true, {8, 7, 6, 5, 4, 3, 2, 1}},
        {2, false, {3, 5, 2, 7, 1, 4, 6, 8}}, {2, true, {7, 5, 2, 3, 8, 6, 4, 1}},
        {3, false, {3, 7, 2, 5, 1, 4, 6, 8}}, {3, true, {5, 2, 7, 3, 8, 6, 4, 1}},
        {4, false, {5, 2, 7, 3, 1, 4, 6, 8}}, {4, true, {3, 7, 2, 5, 8, 6, 4, 1}},
        {5, false, {5, 3, 7, 2, 6, 1, 4, 8}}, {5, true, {2, 7, 3, 5, 8, 4, 1, 6}},
        {6, false, {5, 7, 2, 3, 1, 4, 6, 8}}, {6, true, {3, 2, 7, 5, 8, 6, 4, 1}},
        {7, false, {3, 5, 2, 7, 1, 4, 6, 8}}, {7, true, {7, 2, 5, 3, 8, 6, 4, 1}},
    };
    for (const Case& c : cases) {
        // Each call reloads ctl_.rows from the table with the given key and direction.
        ASSERT_TRUE(ctl_.Execute(c.key, c.descending));
        EXPECT_EQ(Recs(ctl_.rows), c.recs) << "key " << c.key << (c.descending ? " desc" : "");
    }
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(ExecuteTest, ChildrenJoinTheFirstRowOfTheirRecOnly) {
    Exec({
        "UPDATE DATALIST SET GASSAN=1 WHERE REC=3",
        "INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME, ENTTEXT) VALUES (3, 2, '/x/Beta/b', "
        "'二')",
        "INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME, ENTTEXT) VALUES (3, 1, '/x/Beta/a', "
        "'一')",
        // A member whose parent is not in this group's list.
        "INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME) VALUES (99, 1, '/x/lost')",
    });
    ASSERT_TRUE(ctl_.Execute(1, false));
    // All three child rows are loaded, including the one for the absent REC 99.
    ASSERT_EQ(ctl_.children.size(), 3u);
    // Under key 1 ascending, REC 3 is the third row.
    const TDataSentakuRec& parent = ctl_.rows[2];
    ASSERT_EQ(parent.REC, 3);
    ASSERT_EQ(parent.ChildCount, 2);
    // Children are ordered by ROWNO, although ROWNO 2 was inserted first.
    EXPECT_EQ(parent.Children[0].PASNAME, "/x/Beta/a");
    EXPECT_EQ(parent.Children[1].ROWNO, 2);
    // Only REC 3 takes children; the member of REC 99 joins no row.
    for (const auto& row : ctl_.rows) {
        if (row.REC != 3) {
            EXPECT_EQ(row.ChildCount, 0) << row.REC;
        }
    }

    TDataSentakuRec numbered = parent;
    // NumberChildNames builds each ListName from the two-digit position, a space and the member's
    // name.
    TDataSentakuListCtl::NumberChildNames(numbered);
    EXPECT_EQ(numbered.Children[0].ListName, Utf8ToSjis("01 一"));
    EXPECT_EQ(numbered.Children[1].ListName, Utf8ToSjis("02 二"));
    // Removing by index shrinks ChildCount and moves the later member down.
    TDataSentakuListCtl::RemoveChild(numbered, 0);
    ASSERT_EQ(numbered.ChildCount, 1);
    EXPECT_EQ(numbered.Children[0].ROWNO, 2);
}

TEST_F(ExecuteTest, AServerRowIsUsedFromItsLocalSlotFolderUnlessThatIsItsOwnPath) {
    Exec({
        "UPDATE DATALIST SET ENTTEXT='S', NETDRIVE=1, PASNAME='/share/sv0001' WHERE REC=7",
        // Registered as shared but pointing at its own working folder.
        "UPDATE DATALIST SET ENTTEXT='T', NETDRIVE=1 WHERE REC=8",
    });
    ASSERT_TRUE(ctl_.Execute(1, false));
    const TDataSentakuRec& shared = ctl_.rows[6];
    // The shared row at '/share/sv0001' is used from its own local slot folder and still counts as
    // shared.
    EXPECT_EQ(shared.DataFolder, Slot(7));
    EXPECT_EQ(shared.NETDRIVE, 1);
    const TDataSentakuRec& own = ctl_.rows[7];
    EXPECT_EQ(own.DataFolder, Slot(8));
    // A shared row whose path is its own slot folder is treated as not shared, so NETDRIVE drops
    // to 0.
    EXPECT_EQ(own.NETDRIVE, 0);
}

TEST_F(ExecuteTest, ServerListModeLoadsNothing) {
    ctl_.serverListMode = true;
    // In server list mode Execute still succeeds but loads no rows.
    EXPECT_TRUE(ctl_.Execute(1, false));
    EXPECT_TRUE(ctl_.rows.empty());
}

TEST(DataFolderOfTest, SharedRowsUseAWorkingFolderBelowTheSystemFolder) {
    // systemFolder is process-wide, so it is saved and restored. EXPECT_EQ does not return early,
    // so the restore runs after failed checks too.
    const std::string saved = AppEnvironment().systemFolder;
    AppEnvironment().systemFolder = "/books/data";
    struct Case {
        int netdrive, gassan, rec;
        const char* pasname;
        std::string folder;
    };
    // A local row uses its path without the trailing slash. A shared row uses the system folder
    // joined with REC 7 as '0007'. With GASSAN 10 or 16, the 'sub' below '/share/sv0001' follows
    // it, with the trailing slash dropped. An empty path gives an empty folder.
    const Case cases[] = {
        {0, 0, 7, "/books/data/0007/", "/books/data/0007"},
        {1, 0, 7, "/share/sv0001", JoinPath("/books/data", "0007")},
        {1, 2, 7, "/share/sv0001", JoinPath("/books/data", "0007")},
        {1, 10, 7, "/share/sv0001/sub", JoinPath("/books/data", "0007/sub")},
        {1, 16, 7, "/share/sv0001/sub/", JoinPath("/books/data", "0007/sub")},
        {1, 0, 7, "", ""},
    };
    for (const Case& c : cases) {
        TDataListRec r;
        r.NETDRIVE = c.netdrive;
        r.GASSAN = static_cast<std::uint8_t>(c.gassan);
        r.REC = c.rec;
        r.PASNAME = c.pasname;
        EXPECT_EQ(DataFolderOf(r), c.folder) << c.pasname << " GASSAN " << c.gassan;
    }
    AppEnvironment().systemFolder = saved;
}

}  // namespace
}  // namespace rendo
