/*
 * Pins how dates become text in Western or Japanese era form, as set by the era display switch,
 * the era table, and the form and kind asked for. Each case is formatted twice, once with the
 * switch at 0 and once at 1. A date with no era, or an empty table, falls back to the Western
 * form.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarTestUtil.h"
#include "calendar/EraDisplay.h"
#include "calendar/EraTable.h"
#include "controls/DateTexts.h"

namespace rendo {
namespace {

using test::D;

class DateTextsTest : public ::testing::Test {
protected:
    // The default era table is rebuilt before each test, so EmptyEraTableFallsBackToWestern, which
    // empties the table, does not change what the other tests see.
    void SetUp() override { BuildDefaultEraTable(); }
    test::EraStateGuard guard_;
};

struct TextCase {
    const char* form;
    int kind;
    Date date;
    const char* western;
    const char* era;
};

// Kind 2 writes the era's letter sign and kind 1 writes its name. The era year is zero-padded to
// two digits, so the sixth Reiwa year is "R 06". The cases on either side of the era change show
// that the first day of the new era is its year 01.
TEST_F(DateTextsTest, SlashDateInBothCalendars) {
    const TextCase cases[] = {
        {"yyyy/mm/dd", 2, D(2024, 4, 1), "2024/04/01", "R 06/04/01"},
        {"yyyy/mm/dd", 2, D(2019, 4, 30), "2019/04/30", "H 31/04/30"},
        {"yyyy/mm/dd", 2, D(2019, 5, 1), "2019/05/01", "R 01/05/01"},
        {"yyyy/mm/dd", 2, D(1989, 1, 7), "1989/01/07", "S 64/01/07"},
        {"yyyy/mm/dd", 1, D(2019, 5, 1), "2019/05/01", "令和 01/05/01"},
        // No era for a date that is not after 1899-12-30.
        {"yyyy/mm/dd", 2, 0, "1899/12/30", "1899/12/30"},
    };
    for (const auto& c : cases) {
        SetEraDisplaySwitch(0);
        EXPECT_EQ(FormatSlashDate(c.form, c.kind, c.date), c.western);
        SetEraDisplaySwitch(1);
        EXPECT_EQ(FormatSlashDate(c.form, c.kind, c.date), c.era);
    }
}

// In the kanji form the era year is space-padded to width two after the era name and a space, so 6
// becomes "令和  6"; month and day are space-padded too. The yy form keeps two Western digits but
// writes the full era year.
TEST_F(DateTextsTest, KanjiDateInBothCalendars) {
    const TextCase cases[] = {
        {"yyyy年m月d日", 1, D(2024, 4, 1), "2024年 4月 1日", "令和  6年 4月 1日"},
        {"yyyy年m月d日", 1, D(2024, 12, 31), "2024年12月31日", "令和  6年12月31日"},
        {"yyyy年m月d日", 1, D(2019, 4, 30), "2019年 4月30日", "平成 31年 4月30日"},
        {"yyyy年m月d日", 1, D(2019, 5, 1), "2019年 5月 1日", "令和  1年 5月 1日"},
        {"yyyy年m月d日", 2, D(2024, 4, 1), "2024年 4月 1日", "R  6年 4月 1日"},
        {"yyyy年m月", 1, D(2024, 4, 1), "2024年 4月", "令和  6年 4月"},
        {"yy年m月", 1, D(2024, 4, 1), "24年 4月", "令和  6年 4月"},
        {"yy年m月", 1, D(2005, 11, 25), "05年11月", "平成 17年11月"},
        {"yy年m月", 1, D(2000, 1, 31), "00年 1月", "平成 12年 1月"},
        // An unknown form writes the zero-padded Western date.
        {"yyyy/mm/dd", 1, D(2024, 4, 1), "2024年04月01日", "2024年04月01日"},
        {"", 1, D(2024, 4, 1), "2024年04月01日", "2024年04月01日"},
        // No era for the date: the zero-padded Western date.
        {"yyyy年m月d日", 1, 0, "1899年12月30日", "1899年12月30日"},
    };
    for (const auto& c : cases) {
        SetEraDisplaySwitch(0);
        EXPECT_EQ(FormatKanjiDate(c.form, c.kind, c.date), c.western) << c.form;
        SetEraDisplaySwitch(1);
        EXPECT_EQ(FormatKanjiDate(c.form, c.kind, c.date), c.era) << c.form;
    }
}

TEST_F(DateTextsTest, PeriodUsesTheEraSign) {
    SetEraDisplaySwitch(0);
    EXPECT_EQ(FormatPeriod(D(2024, 4, 1), D(2025, 3, 31)), "2024/04/01 ～ 2025/03/31");
    SetEraDisplaySwitch(1);
    EXPECT_EQ(FormatPeriod(D(2019, 4, 1), D(2020, 3, 31)), "H 31/04/01 ～ R 02/03/31");
    // Only 1 switches the era form on.
    SetEraDisplaySwitch(2);
    EXPECT_EQ(FormatPeriod(D(2019, 4, 1), D(2020, 3, 31)), "2019/04/01 ～ 2020/03/31");
}

TEST_F(DateTextsTest, EmptyEraTableFallsBackToWestern) {
    // With an empty era table every formatter writes the Western form even though the switch is 1,
    // in the same zero-padded shape that dates without an era use.
    SetGengoTable({});
    SetEraDisplaySwitch(1);
    EXPECT_EQ(FormatSlashDate("yyyy/mm/dd", 2, D(2024, 4, 1)), "2024/04/01");
    EXPECT_EQ(FormatKanjiDate("yyyy年m月d日", 1, D(2024, 4, 1)), "2024年04月01日");
    EXPECT_EQ(FormatPeriod(D(2024, 4, 1), D(2025, 3, 31)), "2024/04/01 ～ 2025/03/31");
}

}  // namespace
}  // namespace rendo
