// The visible cells of a selection row.
#include "datalist/DataSentakuCells.h"

#include <gtest/gtest.h>

#include "env/AppEnvironment.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Short names for the two connection modes that the cases switch between.
constexpr ConnectionMode kStandAlone = ConnectionMode::StandAlone;
constexpr ConnectionMode kServer = ConnectionMode::ClientServer;

// One table row: the record, whether it is drawn as a child under a merged parent, the connection
// mode, and the eight cell texts expected in column order: No, code, name, term, period, folder,
// version, mark.
struct CellsCase {
    const char* what;
    TDataListRec row;
    bool child;
    ConnectionMode mode;
    SentakuCells cells;
};

// Every field except the name and the folder is fixed, so each case differs only in what it tests.
// ListName starts as the same text as ENTTEXT, so a case that changes only ListName shows which of
// the two a child row displays.
TDataListRec Named(const char* enttext, const char* pasname) {
    TDataListRec r;
    r.REC = 7;
    r.DATACODE = "A01";
    r.ENTTEXT = Utf8ToSjis(enttext);
    r.ListName = r.ENTTEXT;
    r.NENDO = 12;
    r.PeriodText = "R06/04/01 ～ R07/03/31";
    r.PASNAME = Utf8ToSjis(pasname);
    r.VER_TEXT = "8.0.0";
    return r;
}

// The row is taken by value, so the lambda edits a copy and the shared plain row stays as built.
template <typename F>
TDataListRec With(TDataListRec r, F change) {
    change(r);
    return r;
}

TEST(SentakuCellsTest, EachRowKindGivesItsCells) {
    // systemFolder is process-wide state, so it is saved here and put back at the end. The checks
    // use EXPECT, which does not abort the test, so the restore still runs when a case fails.
    AppEnvironmentRec saved = AppEnvironment();
    // The mixed case and the trailing slash are deliberate. Against "/data/root/0007" this folder
    // still shortens to "~/0007", so the prefix match ignores case and the slash is not counted
    // twice.
    AppEnvironment().systemFolder = "/Data/Root/";
    const TDataListRec plain = Named("みなと物産", "/data/root/0007");
    // The term cell adds " 期" to NENDO, so 12 gives "12 期". A blank name, or the empty server area
    // name, clears the term and leaves only "～" in the period. "/Data" is shorter than the system
    // folder, so it is shown unshortened.
    const CellsCase cases[] = {
        {"named row below the system folder, any case",
         plain,
         false,
         kStandAlone,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", ""}},
        {"a folder elsewhere stays whole",
         Named("外", "/other/0007"),
         false,
         kStandAlone,
         {"7", "A01", "外", "12 期", "R06/04/01 ～ R07/03/31", "/other/0007", "8.0.0", ""}},
        {"a path shorter than the system folder",
         Named("短", "/Data"),
         false,
         kStandAlone,
         {"7", "A01", "短", "12 期", "R06/04/01 ～ R07/03/31", "/Data", "8.0.0", ""}},
        {"a child has no number and its numbered name",
         With(plain, [](TDataListRec& r) { r.ListName = Utf8ToSjis("01 みなと物産"); }),
         true,
         kStandAlone,
         {"", "A01", "01 みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", ""}},
        {"a blank slot has no term and an open period",
         With(Named("", "/data/root/0007"), [](TDataListRec& r) { r.NENDO = 0; }),
         false,
         kStandAlone,
         {"7", "A01", "", "", "～", "~/0007", "8.0.0", ""}},
        {"an empty server area counts as blank",
         Named("空き領域", "/share/sv0002"),
         false,
         kStandAlone,
         {"7", "A01", "空き領域", "", "～", "/share/sv0002", "8.0.0", ""}},
        {"kept on the server and not fetched",
         With(plain, [](TDataListRec& r) { r.NETDRIVE = 1; }),
         false,
         kStandAlone,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", "共有"}},
        {"fetched by this operator",
         With(plain,
              [](TDataListRec& r) {
                  // In stand-alone mode NETDRIVE alone gives the "共有" mark. Setting KYOYULOCK as
                  // well removes the mark, as for a row this operator has already fetched.
                  r.NETDRIVE = 1;
                  r.KYOYULOCK = 1;
              }),
         false,
         kStandAlone,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", ""}},
        {"a lock shows no mark stand-alone",
         With(plain, [](TDataListRec& r) { r.DATALOCK = 10; }),
         false,
         kStandAlone,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", ""}},
        {"a lock on the server",
         With(plain, [](TDataListRec& r) { r.DATALOCK = 10; }),
         false,
         kServer,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", "鍵"}},
        {"a shared row shows no mark on the server",
         With(plain, [](TDataListRec& r) { r.NETDRIVE = 1; }),
         false,
         kServer,
         {"7", "A01", "みなと物産", "12 期", "R06/04/01 ～ R07/03/31", "~/0007", "8.0.0", ""}},
    };
    // Each failure prints the case's description, so the failing row can be told apart within the
    // one test.
    for (const CellsCase& c : cases)
        EXPECT_EQ(SentakuCellTexts(c.row, c.child, c.mode), c.cells) << c.what;
    // Restores the saved environment before the next test reads systemFolder.
    AppEnvironment() = saved;
}

// One row, one mode and the single mark expected from SentakuMarkOf.
struct MarkCase {
    const char* what;
    TDataListRec row;
    ConnectionMode mode;
    SentakuMark mark;
};

TEST(SentakuCellsTest, TheMarkColumnShowsTheLockEitherWayOnTheServer) {
    const TDataListRec plain = Named("みなと物産", "/data/root/0007");
    // On the server every non-blank row gets Unlocked or Locked, depending on DATALOCK, and a
    // blank row gets None. In stand-alone mode only NETDRIVE produces a mark (OnServer), and a
    // DATALOCK shows nothing.
    const MarkCase cases[] = {
        {"unlocked on the server", plain, kServer, SentakuMark::Unlocked},
        {"locked on the server", With(plain, [](TDataListRec& r) { r.DATALOCK = 10; }), kServer,
         SentakuMark::Locked},
        {"a blank slot has no lock", Named("", "/data/root/0008"), kServer, SentakuMark::None},
        {"stand-alone, local", plain, kStandAlone, SentakuMark::None},
        {"stand-alone, a lock shows nothing", With(plain, [](TDataListRec& r) { r.DATALOCK = 10; }),
         kStandAlone, SentakuMark::None},
        {"stand-alone, kept on the shared server",
         With(plain, [](TDataListRec& r) { r.NETDRIVE = 1; }), kStandAlone, SentakuMark::OnServer},
    };
    for (const MarkCase& c : cases) EXPECT_EQ(SentakuMarkOf(c.row, c.mode), c.mark) << c.what;
}

// The cell shows the folder shortened; its tip names it whole.
TEST(SentakuCellsTest, TheFolderTipIsTheWholeRegisteredPath) {
    AppEnvironmentRec saved = AppEnvironment();
    // Unlike the first test, this folder has no trailing slash, and the path still shortens to
    // "~/0007".
    AppEnvironment().systemFolder = "/data/root";
    const TDataListRec row = Named("みなと物産", "/data/root/0007");
    // The cell array is indexed by the column enum cast to int, the same order the cases above
    // list.
    EXPECT_EQ(SentakuCellTexts(row, false, kStandAlone)[static_cast<int>(SentakuColumn::Folder)],
              "~/0007");
    // The tip for the folder column is the PASNAME as stored, unshortened. The name column has no
    // tip.
    EXPECT_EQ(SentakuCellTip(row, SentakuColumn::Folder, kStandAlone), "/data/root/0007");
    EXPECT_EQ(SentakuCellTip(row, SentakuColumn::Name, kStandAlone), "");
    AppEnvironment() = saved;
}

TEST(SentakuCellsTest, WithoutASystemFolderPathsStayWhole) {
    AppEnvironmentRec saved = AppEnvironment();
    // With no system folder there is no prefix to strip, so the path comes back unchanged.
    AppEnvironment().systemFolder = "";
    EXPECT_EQ(SentakuFolderText("/data/0001"), "/data/0001");
    AppEnvironment() = saved;
}

}  // namespace
}  // namespace rendo
