// What the data selection shows: its parameters, the conditions they fix,
// and the rows of a loaded list that meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataListFixture.h"
#include "datalist/DataSentakuFilter.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Pairs are split on a bare carriage return here; the next test shows that \r\n and \n split them
// as well.
const char* const kWizardParams =
    "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=8";

TEST(SentakuParamsTest, TheWizardsParametersFixKindAndMajorVersion) {
    // DataType=-13 arrives as kCorporationsCondition and DataVerMajor=8 as version text "8" in
    // major mode, all of them in the fixed conditions.
    const TDataSentakuParams p = ParseSentakuParams(kWizardParams);
    EXPECT_EQ(p.syoriType, 3);
    EXPECT_TRUE(p.jyokenSet);
    EXPECT_EQ(p.fixed.DATATYPE, kCorporationsCondition);
    EXPECT_EQ(p.fixed.CODETYPE, 0);
    EXPECT_EQ(p.fixed.verText, "8");
    EXPECT_EQ(p.fixed.verMode, kVerMajor);

    // The stored sort stays, the stored filter does not.
    TDataSentakuJyoken stored;
    stored.namePart = "x";
    stored.sortColumn = 2;
    stored.descending = true;
    // With conditions fixed by the parameters, the fixed part replaces the stored filter. So
    // namePart is cleared even though the last argument is true, while sortColumn 2 and the
    // descending flag come through.
    const TDataSentakuJyoken j = EffectiveJyoken(p, stored, true);
    EXPECT_EQ(j.namePart, "");
    EXPECT_EQ(j.DATATYPE, kCorporationsCondition);
    EXPECT_EQ(j.sortColumn, 2);
    EXPECT_TRUE(j.descending);
    // With no parameters the last argument alone decides: false drops the stored name part and
    // true keeps "x".
    EXPECT_EQ(EffectiveJyoken(ParseSentakuParams(""), stored, false).namePart, "");
    EXPECT_EQ(EffectiveJyoken(ParseSentakuParams(""), stored, true).namePart, "x");
}

TEST(SentakuParamsTest, TheLastVersionKeyInItsOrderWinsAndTypesAreBounded) {
    const TDataSentakuParams p =
        ParseSentakuParams("DataVerMore=8.1\r\nDataVer=7.0\nDataVerMajor=9");
    EXPECT_EQ(p.fixed.verText, "9");
    EXPECT_EQ(p.fixed.verMode, kVerMajor);
    // A SyoriType below zero is raised to 0. The value 5 is accepted and 6 throws
    // std::out_of_range.
    EXPECT_EQ(ParseSentakuParams("SyoriType=-2").syoriType, 0);
    EXPECT_EQ(ParseSentakuParams("SyoriType=5").syoriType, 5);
    EXPECT_THROW(ParseSentakuParams("SyoriType=6"), std::out_of_range);
    // Without a JyokenSet key the flag stays false.
    EXPECT_FALSE(ParseSentakuParams("SyoriType=3").jyokenSet);
}

TEST(SentakuFilterTest, EachConditionOnItsOwn) {
    // A single medical-corporation row with code type 1, code "ab12", person 5 and version 8.10.
    // Each case below sets one condition against it.
    TDataListRec row;
    row.DATATYPE = DataKind::MedicalCorporation;
    row.CODETYPE = 1;
    row.DATACODE = "ab12";
    row.ENTTEXT = Utf8ToSjis("みなと物産");
    row.TANTOU = 5;
    row.VER_MAJOR = 8;
    row.VER_MINOR1 = 10;
    struct Case {
        const char* what;
        TDataSentakuJyoken j;
        bool shown;
    };
    // Builds a default condition, which the first case shows admits the row, and lets the case
    // change only the fields it names.
    auto with = [](auto set) {
        TDataSentakuJyoken j;
        set(j);
        return j;
    };
    // Code type counts only together with a data type. The code prefix is trimmed and compared in
    // any case, and a prefix longer than the code fails. The value 3 matches this row's kind while
    // 1 does not.
    const Case cases[] = {
        {"nothing", {}, true},
        {"corporations or medical", with([](auto& j) { j.DATATYPE = kCorporationsCondition; }),
         true},
        {"medical", with([](auto& j) { j.DATATYPE = 3; }), true},
        {"corporation", with([](auto& j) { j.DATATYPE = 1; }), false},
        {"medical, code type 1", with([](auto& j) { j.DATATYPE = 3, j.CODETYPE = 1; }), true},
        {"medical, code type 2", with([](auto& j) { j.DATATYPE = 3, j.CODETYPE = 2; }), false},
        {"code type alone is no condition", with([](auto& j) { j.CODETYPE = 2; }), true},
        {"code prefix any case", with([](auto& j) { j.codePrefix = " AB "; }), true},
        {"code prefix too long", with([](auto& j) { j.codePrefix = "ab123"; }), false},
        {"other prefix", with([](auto& j) { j.codePrefix = "b"; }), false},
        {"name part", with([](auto& j) { j.namePart = Utf8ToSjis("物産"); }), true},
        {"other name", with([](auto& j) { j.namePart = Utf8ToSjis("運輸"); }), false},
        {"person", with([](auto& j) { j.TANTOU = 5; }), true},
        {"other person", with([](auto& j) { j.TANTOU = 6; }), false},
        {"major", with([](auto& j) { j.verText = "8", j.verMode = kVerMajor; }), true},
        {"other major", with([](auto& j) { j.verText = "7", j.verMode = kVerMajor; }), false},
        {"equal", with([](auto& j) { j.verText = "8.10", j.verMode = kVerEqual; }), true},
        {"not equal", with([](auto& j) { j.verText = "8.1", j.verMode = kVerEqual; }), false},
        // Compared as text: "8.10" is later than "8.1" and earlier than "8.2".
        {"or later", with([](auto& j) { j.verText = "8.1", j.verMode = kVerMore; }), true},
        {"not later", with([](auto& j) { j.verText = "8.2", j.verMode = kVerMore; }), false},
    };
    // The case name is streamed so that a failure names the condition that went wrong.
    for (const Case& c : cases) EXPECT_EQ(MeetsJyoken(row, c.j), c.shown) << c.what;
}

TEST(SentakuFilterTest, ChildrenFollowTheirShownParent) {
    TDataSentakuRecArray rows(3);
    rows[0].DATATYPE = DataKind::Corporation;
    rows[1].DATATYPE = DataKind::Individual;  // hidden with its child
    rows[1].GASSAN = 1;
    rows[1].Children.resize(1);
    rows[2].DATATYPE = DataKind::Corporation;
    rows[2].GASSAN = 2;
    rows[2].Children.resize(2);
    TDataSentakuJyoken j;
    j.DATATYPE = kCorporationsCondition;
    // Each entry is (row, child), with -1 for the row itself. Row 1 is dropped along with its one
    // child, and row 2's two children follow it in order.
    const TDataSentakuRecDispArray expected = {{0, -1}, {2, -1}, {2, 0}, {2, 1}};
    EXPECT_EQ(FilterRows(rows, j), expected);
}

class DemoBooksFilterTest : public test::DataListFixture {};

TEST_F(DemoBooksFilterTest, TheWizardSeesNoIndividualNoSevenAndNoBlankSlot) {
    UseSystemDatabase(test::DemoSystemDatabase());
    TDataSentakuJyoken stored;
    stored.sortColumn = 2;  // by name: blank slots would come last
    const TDataSentakuJyoken j = EffectiveJyoken(ParseSentakuParams(kWizardParams), stored, false);
    // The returned entries are the filtered view, while ctl_.rows keeps every loaded row, here all
    // 120.
    const TDataSentakuRecDispArray shown = LoadSentakuList(ctl_, j, 0);
    ASSERT_EQ(ctl_.rows.size(), 120u);
    std::vector<int> recs;
    std::vector<int> members;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TDataSentakuDisp& d = shown[i];
        const TDataSentakuRec& row = ctl_.rows[d.row];
        // An entry with child 0 or more is a member rather than a row of its own, so it is checked
        // and skipped.
        if (d.child >= 0) {
            // Members come right after their parent, numbered.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(shown[i - 1].row, d.row);
            // Member list names start with their two-digit position and a space.
            EXPECT_EQ(row.Children[d.child].ListName.substr(0, 3), d.child == 0 ? "01 " : "02 ");
            members.push_back(row.REC);
            continue;
        }
        recs.push_back(row.REC);
        EXPECT_FALSE(row.ENTTEXT.empty());
        EXPECT_EQ(row.VER_MAJOR, 8);
    }
    // Sorted because the display order follows the name sort, not REC.
    std::sort(recs.begin(), recs.end());
    EXPECT_EQ(recs, (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 11}));
    // Both members shown belong to REC 8.
    EXPECT_EQ(members, (std::vector<int>{8, 8}));
    EXPECT_TRUE(messages_.texts().empty());
}

}  // namespace
}  // namespace rendo
