// The rule of the data sets a link file is made from, and the data
// selection's parameter text that asks for them.
#include "app/LinkableData.h"

#include <gtest/gtest.h>

#include <string>

#include "datalist/DataSentakuFilter.h"

namespace rendo {
namespace {

TEST(LinkableDataTest, TheSelectionIsOpenedWithTheDialogsOwnText) {
    EXPECT_EQ(LinkableSelectionParams(),
              "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=8");
}

// The selection shows exactly the data sets the batch program's check lets
// through: both follow from one rule.
TEST(LinkableDataTest, TheSelectionShowsWhatTheRuleAllows) {
    const TDataSentakuJyoken wizard = ParseSentakuParams(LinkableSelectionParams()).fixed;
    for (const DataKind kind : {DataKind::None, DataKind::Corporation, DataKind::Individual,
                                DataKind::MedicalCorporation, DataKindOf(4)}) {
        for (const int major : {7, 8, 9, 10}) {
            SCOPED_TRACE(std::to_string(DataKindNumber(kind)) + " at " + std::to_string(major));
            TDataListRec row;
            row.DATATYPE = kind;
            row.CODETYPE = 1;
            row.VER_MAJOR = major;
            row.VER_MINOR1 = 2;
            EXPECT_EQ(MeetsJyoken(row, wizard), IsLinkable(kind, major));
        }
    }
    EXPECT_TRUE(IsLinkable(DataKind::Corporation, 8));
    EXPECT_TRUE(IsLinkable(DataKind::MedicalCorporation, 8));
    EXPECT_FALSE(IsLinkable(DataKind::Individual, 8));
    EXPECT_FALSE(IsLinkable(DataKind::Corporation, 7));
}

}  // namespace
}  // namespace rendo
