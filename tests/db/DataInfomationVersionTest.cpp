// Names of data versions: built-in product versions, the numbered editions
// up to the installed one, and the editions registered on this computer.
#include <gtest/gtest.h>

#include <string>

#include "db/DataInfomation.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

std::string Sjis(const char* utf8) {
    return Utf8ToSjis(utf8);
}

class VersionNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedEnv_ = AppEnvironment();
        savedInfo_ = ProductInfo();
        savedBuiltIns_ = BuiltInProductVersions();
        BuiltInProductVersions() = {{"3.0.7", Sjis("１１医療版")}, {"8.0.0", Sjis("組込み版")}};
        // Two editions of the product and one of another product.
        WriteFileBytes(registry_ / "registry.ini", Sjis("[SOFTWARE\\NORVEL\\VADADOROZOR07]\r\n"
                                                        "Version=7.0.4\r\nType=１５ 特定課税版\r\n"
                                                        "[SOFTWARE\\NORVEL\\vadadorozor08]\r\n"
                                                        "Version=8.1.2\r\nType=１６ 改正版\r\n"
                                                        "[SOFTWARE\\NORVEL\\VADADOROZOR08B]\r\n"
                                                        "Version=8.1.0\r\nType=重複\r\n"
                                                        "[SOFTWARE\\NORVEL\\KERDAN09]\r\n"
                                                        "Version=9.5.0\r\nType=他製品\r\n"));
    }
    void TearDown() override {
        AppEnvironment() = savedEnv_;
        ProductInfo() = savedInfo_;
        BuiltInProductVersions() = savedBuiltIns_;
    }

    TempDir registry_;
    ScopedEnv env_{"ORVANE_REGISTRY", (registry_ / "registry.ini").string()};
    AppEnvironmentRec savedEnv_;
    TAppInfoRec savedInfo_;
    std::vector<TProductVersion> savedBuiltIns_;
};

TEST_F(VersionNameTest, NamesAVersionByTheFirstListEntryOrByItsOwnNumbers) {
    const TDataInfomation info;
    struct Case {
        int major, minor1;
        const char* name;  // UTF-8
    } cases[] = {
        {3, 0, "１１医療版"},   // built in
        {8, 0, "組込み版"},     // built in before the numbered edition
        {4, 0, "12版"},         // numbered from 4 ...
        {7, 0, "15版"},         // ... before a registered edition of the same version
        {8, 1, "１６ 改正版"},  // registered, listed once
        {9, 0, "9.0"},          // another product's key does not count
        {9, 5, "9.5"},          //
        {3, 2, "3.2"},          // unknown
        {0, 0, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.VersionName(c.major, c.minor1), Sjis(c.name)) << c.major << "." << c.minor1;
}

TEST_F(VersionNameTest, ThePartnerEditionHasNoBuiltInVersions) {
    AppEnvironment().partnerEdition = 1;
    const TDataInfomation info;
    EXPECT_EQ(info.VersionName(3, 0), "3.0");
    EXPECT_EQ(info.VersionName(8, 0), Sjis("16版"));
}

TEST_F(VersionNameTest, WithoutRegisteredEditionsOnlyTheBuiltInsAreNamed) {
    ScopedEnv none{"ORVANE_REGISTRY", (registry_ / "none.ini").string()};
    const TDataInfomation info;
    EXPECT_EQ(info.VersionName(3, 0), Sjis("１１医療版"));
    EXPECT_EQ(info.VersionName(4, 0), "4.0");
}

}  // namespace
}  // namespace rendo
