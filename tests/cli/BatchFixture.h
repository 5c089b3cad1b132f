// The batch program run end to end on a copy of the demo books of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo {

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

class BatchRoadTest : public ::testing::Test {
protected:
    // Each case on a copy of its own: cases change the books and the data list.
    void SetUp() override {
        root_ = new test::TempDir;
        test::CopyDemoBooks(root_->path());
        std::filesystem::create_directories(docs());
        std::filesystem::create_directories(root_->path() / "run");
    }
    void TearDown() override {
        delete root_;
        root_ = nullptr;
    }

    static std::filesystem::path docs() { return root_->path() / "docs"; }
    static std::string data(const std::string& slot) {
        return (root_->path() / "norvel/vadadorozor/data" / slot).string();
    }

    // Runs the batch program with the demo root as its environment, through
    // wrapper (a command that runs another, e.g. as another user) if given.
    static RunResult Run(const std::string& password, const std::string& args,
                         const std::string& wrapper = {}) {
        const std::string env =
            "ORVANE_COMMON_APPDATA=" + root_->str() + " ORVANE_DOCUMENTS=" + docs().string() +
            " ORVANE_REGISTRY=" + root_->str() + "/registry.ini" +
            " XDG_RUNTIME_DIR=" + root_->str() + "/run" + " ORVANE_PASSWORD='" + password + "' ";
        const std::string cmd = env + wrapper + " " + std::string(RENDO_BIN_DIR) +
                                "/orvane-rendo-batch " + args + " 2>&1 </dev/null";
        RunResult r;
        r.status = test::RunCommand(cmd, r.output);
        return r;
    }

    // Statements on the demo system database as its owner, through the engine.
    static void ExecSystem(const std::string& sql) {
        const std::filesystem::path script = root_->path() / "system.sql";
        test::WriteFileBytes(script, sql + "\nCOMMIT;\n");
        const std::string cmd = "isql-fb -q -b -user SYSDBA -i " + script.string() + " " +
                                (root_->path() / "norvel/vadadorozor/data/qxaccdef.fdb").string() +
                                " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << sql;
    }

    static std::string Xpath(const std::filesystem::path& file, const std::string& expr) {
        const std::string cmd = "xmllint --xpath '" + expr + "' " + file.string() + " 2>/dev/null";
        std::string out;
        test::RunCommand(cmd, out);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    static inline test::TempDir* root_ = nullptr;
};

}  // namespace rendo
