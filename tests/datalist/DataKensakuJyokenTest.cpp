// The search conditions and sort each operator keeps per list.
#include "datalist/DataKensakuJyoken.h"

#include <gtest/gtest.h>

#include "DataListFixture.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

TEST(KensakuSortShiftTest, StoredColumnIsTheKeyOnePlaceShifted) {
    // Stored column i reads as key[i]: columns 1 to 5 give keys 2 to 6, column 6 gives key 1, and
    // 0, 7 or -1 give key 0.
    const int stored[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    const int key[] = {0, 2, 3, 4, 5, 6, 1, 0, 0};
    for (size_t i = 0; i < std::size(stored); ++i)
        EXPECT_EQ(SortKeyFromColumn(stored[i]), key[i]) << stored[i];
    // Every key from 0 to 6 survives the round trip, and key 7 is out of range and maps to column
    // 0.
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(SortKeyFromColumn(SortColumnFromKey(k)), k) << k;
    EXPECT_EQ(SortColumnFromKey(7), 0);
}

class KensakuJyokenTest : public test::DataListFixture {};

TEST_F(KensakuJyokenTest, AMissingRowIsCreatedClearedAndWritesComeBack) {
    AppEnvironment().operatorCode = 100000010;
    // When no row exists for the operator and list type, SelectRecord creates one and clears the
    // record, so the DATATYPE of 9 set by the caller comes back as 0.
    TDataKensakuRec r = ClearedKensakuRec(kKensakuShared);
    r.DATATYPE = 9;  // whatever the caller held is cleared by the read
    ASSERT_TRUE(SelectRecord(r));
    EXPECT_EQ(r.DATATYPE, 0);
    EXPECT_EQ(r.sortKey, 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM KENSAKUJYOKEN WHERE OPCODE=100000010 AND "
                       "LISTTYPE=1"),
              1);

    r.JYOKENUSE = 1;
    r.DATATYPE = 2;
    r.CODETYPE = 3;
    r.DATACODE = "01";
    r.DATANAME = Utf8ToSjis("みなと");
    r.TANTO = 20;
    r.DATAVER = "8.1";
    r.SEIHINNAME = Utf8ToSjis("９版");
    r.sortKey = 1;
    r.descending = true;
    ASSERT_TRUE(UpdateRecord(r));
    // Sort key 1 is stored in SORTCOL as 6, which is the shift checked above.
    EXPECT_EQ(QueryInt("SELECT SORTCOL FROM KENSAKUJYOKEN WHERE LISTTYPE=1"), 6);

    TDataKensakuRec back = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(back));
    EXPECT_EQ(back.DATANAME, r.DATANAME);
    EXPECT_EQ(back.SEIHINNAME, r.SEIHINNAME);
    EXPECT_EQ(back.DATACODE, "01");
    EXPECT_EQ(back.TANTO, 20);
    EXPECT_EQ(back.sortKey, 1);
    EXPECT_TRUE(back.descending);

    // The sort alone leaves the conditions; the other list is its own row.
    back.sortKey = 4;
    back.descending = false;
    back.DATATYPE = 1;
    // Writes only the sort, so the DATATYPE of 1 set here is not stored and the condition of 2
    // stays.
    ASSERT_TRUE(UpdateRecordSortField(back));
    TDataKensakuRec again = ClearedKensakuRec(kKensakuShared);
    ASSERT_TRUE(SelectRecord(again));
    EXPECT_EQ(again.sortKey, 4);
    EXPECT_FALSE(again.descending);
    EXPECT_EQ(again.DATATYPE, 2);
    // The selection list keeps a row of its own, and its sort is still the default 0.
    TDataKensakuRec selection = ClearedKensakuRec(kKensakuSelection);
    ASSERT_TRUE(SelectRecord(selection));
    EXPECT_EQ(selection.sortKey, 0);
    EXPECT_TRUE(messages_.texts().empty());
}

}  // namespace
}  // namespace rendo
