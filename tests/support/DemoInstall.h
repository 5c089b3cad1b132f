// A whole installation for a run inside the test process: the demo books in
// a common application-data folder of their own, a Documents folder, the
// registry stand-in and a runtime folder for the instance locks. The
// environment record and the product constants start afresh.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo::test {

class DemoInstall {
public:
    // The common folder is `under` inside the temporary folder when given
    // (a name outside ASCII puts every path of the books there).
    explicit DemoInstall(const std::string& under = {})
        : common_(under.empty() ? dir_.path() : dir_ / under) {
        AppEnvironment() = AppEnvironmentRec{};
        ProductInfo() = TAppInfoRec{};
        CopyDemoBooks(common_);
        std::filesystem::create_directories(docs());
        std::filesystem::create_directories(dir_ / "run");
        env_[0] = std::make_unique<ScopedEnv>("ORVANE_COMMON_APPDATA", common_.string());
        env_[1] = std::make_unique<ScopedEnv>("ORVANE_DOCUMENTS", docs().string());
        env_[2] =
            std::make_unique<ScopedEnv>("ORVANE_REGISTRY", (common_ / "registry.ini").string());
        env_[3] = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir_ / "run").string());
        env_[4] = std::make_unique<ScopedEnv>("TEMP", std::nullopt);
    }

    // The program beside the product information file of the build.
    static std::string programFile() { return std::string(RENDO_BIN_DIR) + "/orvane-rendo"; }
    std::filesystem::path root() const { return common_; }
    std::filesystem::path docs() const { return dir_ / "docs"; }
    std::string data(const std::string& slot) const {
        return (common_ / "norvel/vadadorozor/data" / slot).string();
    }

private:
    TempDir dir_;
    std::filesystem::path common_;
    std::unique_ptr<ScopedEnv> env_[5];
};

}  // namespace rendo::test
