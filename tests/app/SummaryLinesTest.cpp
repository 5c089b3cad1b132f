// The summary of a run from the company's facts to its lines, without the
// books: the selection's period, the choices, and what the lines say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LinkRun.h"
#include "calendar/Date.h"
#include "calendar/PeriodSlots.h"
#include "db/CompanyInfo.h"
#include "env/ProductInfo.h"
#include "export/ComDataExport.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

// A company's fiscal year as the company information derives it.
CompanyInfoRec Company(Date kishu, Date kimatu) {
    CompanyInfoRec c;
    c.SHOUGOU = "\x8a\x94\x8e\xae\x89\xef\x8e\xd0";  // 株式会社
    c.NENDO = 12;
    c.KISHU = c.KAISI = kishu;
    c.KIMATU = kimatu;
    c.SIME = 99;
    c.KAISINO = 1;
    const FiscalYearFigures f = ComputeFiscalYearFigures(c.SIME, kishu, kimatu, kishu, 1);
    c.inputStartSlot = f.inputStartSlotIndex;
    c.yearEndSlot = f.yearEndSlot;
    c.monthsToYearEnd = f.monthsToYearEnd;
    return c;
}

class SummaryLinesTest : public ::testing::Test {
protected:
    SummaryLinesTest()
        : appData_("ORVANE_COMMON_APPDATA", dir_.str()),
          registry_("ORVANE_REGISTRY", (dir_ / "registry.ini").string()) {
        ProductInfo() = TAppInfoRec{};
    }

    test::TempDir dir_;
    test::ScopedEnv appData_;
    test::ScopedEnv registry_;
};

TEST_F(SummaryLinesTest, ThePeriodAsTheSelectionAndTheChoicesLeaveIt) {
    struct Case {
        const char* what;
        CompanyInfoRec company;
        int endCell;  // -1: the year end the selection gives
        TaxMode tax;
        const char* span;
        const char* taxLine;
    };
    const CompanyInfoRec year = Company(EncodeDate(2024, 4, 1), EncodeDate(2025, 3, 31));
    // Seven months: the year's last cell is the one after October's.
    const CompanyInfoRec shortYear = Company(EncodeDate(2024, 4, 1), EncodeDate(2024, 10, 31));
    const Case cases[] = {
        {"whole year", year, -1, TaxMode::Inclusive, "2024年 4月 ～ 25年 3月", "税込み"},
        {"to the second settlement", year, 7, TaxMode::Exclusive, "2024年 4月 ～ 24年 9月",
         "税抜き"},
        {"one month", year, 0, TaxMode::Inclusive, "2024年 4月", "税込み"},
        {"short year to its end", shortYear, -1, TaxMode::Inclusive, "2024年 4月 ～ 24年10月",
         "税込み"},
        {"short year before its end", shortYear, 5, TaxMode::Inclusive, "2024年 4月 ～ 24年 8月",
         "税込み"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComDataExport exp(0, "");
        SlotPeriod period = TakeSelection(exp, c.company, "/books/0001");
        EXPECT_EQ(period.endCell, period.lastCell);
        if (c.endCell >= 0) period.endCell = c.endCell;
        ApplyChoices(exp, period, c.tax, true, "", "");
        EXPECT_EQ(exp.period, period);
        const std::vector<std::string> lines = SummaryLines(exp, true);
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[1], " 会社名        : 株式会社");
        EXPECT_EQ(lines[2], " 会計年度      : 12 期");
        EXPECT_EQ(lines[6], std::string(" 計算対象期間  : ") + c.span);
        EXPECT_EQ(lines[7], std::string(" 消費税計算区分: ") + c.taxLine);
    }
}

}  // namespace
}  // namespace rendo
