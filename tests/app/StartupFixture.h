// A throw-away installation: a program folder with AppInfo.ini, a common
// application-data folder, Documents, the registry stand-in and a runtime
// folder for the instance locks, all under one temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/TestSupport.h"

namespace rendo::test {

class StartupFixture : public ::testing::Test {
protected:
    // Both process-wide records are reset first so that nothing from an earlier test carries over.
    // The variables then send every folder start-up looks for into dir, and TEMP is given no value
    // while the test runs.
    void SetUp() override {
        AppEnvironment() = AppEnvironmentRec{};
        ProductInfo() = TAppInfoRec{};
        appData_ = std::make_unique<ScopedEnv>("ORVANE_COMMON_APPDATA", (dir / "common").string());
        docs_ = std::make_unique<ScopedEnv>("ORVANE_DOCUMENTS", (dir / "docs").string());
        registry_ = std::make_unique<ScopedEnv>("ORVANE_REGISTRY", (dir / "registry.ini").string());
        runtime_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir / "run").string());
        temp_ = std::make_unique<ScopedEnv>("TEMP", std::nullopt);
        std::filesystem::create_directories(dir / "run");
        std::filesystem::create_directories(dir / "prog" / "bin");
        // Every test starts from the AppInfo.ini kept in the source tree's data folder.
        WriteFileBytes(dir / "prog" / "bin" / "AppInfo.ini",
                       ReadFileBytes(std::string(RENDO_SOURCE_DIR) + "/data/AppInfo.ini"));
        WriteRegistry("8.0.0");
    }

    std::string programFile() const { return (dir / "prog" / "bin" / "orvane-rendo").string(); }
    // This is where start-up puts the data root under the common app-data variable. settingsFile
    // depends on it.
    std::filesystem::path dataRoot() const { return dir / "common" / "norvel" / "vadadorozor"; }
    std::filesystem::path settingsFile() const { return dataRoot() / "qxzaimu.ini"; }

    // Calvex財務 in Shift_JIS.
    static std::string ProductName() { return "Calvex\x8d\xe0\x96\xb1"; }

    // Writes the product key with the Shift_JIS product name and the given version. SetUp passes
    // 8.0.0, which start-up accepts, while 7.9.99 is refused.
    void WriteRegistry(const std::string& version) {
        WriteFileBytes(dir / "registry.ini", "[SOFTWARE\\NORVEL\\VADADOROZOR08]\r\nProduct=" +
                                                 ProductName() + "\r\nVersion=" + version + "\r\n");
    }

    // Each test gets a new temporary folder; the tests and the helpers above build their paths
    // from it.
    TempDir dir;

private:
    std::unique_ptr<ScopedEnv> appData_, docs_, registry_, runtime_, temp_;
};

}  // namespace rendo::test
