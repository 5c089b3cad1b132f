/*
 * Tests CheckDataVersion and DbUpdateList for the accounting and system catalogues.
 * CheckDataVersion is expected to return true only for a data version older than a catalogue's
 * newest step, 8.0.0. The catalogues themselves are checked for strictly ascending versions that
 * end at that step. They are also checked for titles that take the product name current when the
 * list is built, and for the per-step flag saying whether a backup comes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "datalist/DataVersionCheck.h"
#include "env/ProductInfo.h"

namespace rendo {
namespace {

TEST(DataVersionCheckTest, AccountingDataOlderThanNewestStepNeedsUpdate) {
    struct Case {
        const char* version;
        bool needsUpdate;
    };
    // Worked: "8.x.0" reads as 8.0.0, which is not older than the newest step 8.0.0, so no update;
    // "x.0.0" reads as 0.0.0, which is older than 8.0.0, so an update.
    const Case cases[] = {
        {"7.0.4", true},   {"8.0.0", false},  {"8.0.1", false}, {"9.0.0", false},
        {"0.1.1", true},   {"7.99.99", true}, {"8.0", true},  // two parts count as 0.0.0
        {"8.0.0.0", true},                                    // four parts as well
        {"", true},        {"8.x.0", false},                  // a part that is no number is 0
        {"x.0.0", true},
    };
    // The version is streamed into the failure message, so a failing row names its input.
    for (const auto& c : cases)
        EXPECT_EQ(CheckDataVersion(TDbUpdateKind::Accounting, c.version), c.needsUpdate)
            << c.version;
}

TEST(DataVersionCheckTest, SystemCatalogueEndsAtEightToo) {
    EXPECT_TRUE(CheckDataVersion(TDbUpdateKind::System, "7.0.4"));
    EXPECT_FALSE(CheckDataVersion(TDbUpdateKind::System, "8.0.0"));
    // 0.1.x predates the first system step.
    EXPECT_TRUE(CheckDataVersion(TDbUpdateKind::System, "0.3.0"));
}

// std::tie compares major, then minor, then revision. A strict less-than between neighbours
// rejects both a step out of order and a repeated version.
TEST(DataVersionCheckTest, CataloguesAscendWithoutRepeats) {
    for (TDbUpdateKind kind : {TDbUpdateKind::Accounting, TDbUpdateKind::System}) {
        const auto list = DbUpdateList(kind);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(std::tie(list.back().major, list.back().minor, list.back().revision),
                  std::make_tuple(8, 0, 0));
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(std::tie(list[i - 1].major, list[i - 1].minor, list[i - 1].revision),
                      std::tie(list[i].major, list[i].minor, list[i].revision))
                << i;
    }
}

// The parts are joined without padding, so a step reads "8.0.0" and matches the literals passed to
// TitleOf.
std::string VersionOf(const TDbUpdateListRec& s) {
    return std::to_string(s.major) + "." + std::to_string(s.minor) + "." +
           std::to_string(s.revision);
}

// The first step whose version matches gives the title. "(missing)" is returned for an absent
// step, so it fails the title comparison visibly.
std::string TitleOf(const TArrayDbUpdateListRec& list, const std::string& version) {
    for (const auto& s : list)
        if (VersionOf(s) == version) return s.title;
    return "(missing)";
}

TEST(DataVersionCheckTest, TitlesTakeTheProductNameAndBackupFlagsFollowTheSteps) {
    // ProductInfo is process-wide state. It is saved here and put back right after both lists are
    // built, before any check, so later tests see the default product again.
    const TAppInfoRec saved = ProductInfo();
    ProductInfo().appTitle = "\x83\x65\x83\x58\x83\x67";  // テスト
    const auto accounting = DbUpdateList(TDbUpdateKind::Accounting);
    const auto system = DbUpdateList(TDbUpdateKind::System);
    ProductInfo() = saved;

    // The titles were built while the test name was set, so the restore above does not change
    // them.
    EXPECT_EQ(TitleOf(accounting, "8.0.0"), "テスト１６のデータ形式に変換 他");
    EXPECT_EQ(TitleOf(accounting, "6.1.0"), "テスト１４ 消費税改正版のデータ形式に変換 他");
    // Some steps keep a fixed title with no product name in it.
    EXPECT_EQ(TitleOf(accounting, "7.0.4"), "消費税・特定課税仕入れ に対応");
    EXPECT_EQ(TitleOf(accounting, "2.0.0"), "マーデル財務１０のデータ形式に変換");
    EXPECT_EQ(TitleOf(system, "7.0.0"), "テスト１５のデータ形式に変換");
    EXPECT_EQ(TitleOf(system, "8.0.0"), "マイナンバー制度に対応");

    for (const auto& s : accounting) {
        const std::string v = VersionOf(s);
        // Exactly these four accounting steps expect backupFirst 0; every other accounting step
        // expects 1.
        const bool noBackup = v == "0.2.0" || v == "0.3.0" || v == "0.3.2" || v == "0.4.0";
        EXPECT_EQ(s.backupFirst, noBackup ? 0 : 1) << v;
    }
}

}  // namespace
}  // namespace rendo
