// A copy of the demo books below the database server's data root, with the
// system database attached through the server in client/server mode, so that
// the folder work goes through the server's file procedures. Each test gets
// a fresh system database; folders a test makes are its own to remove.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "env/AppEnvironment.h"
#include "support/TestSupport.h"

namespace rendo::test {

class ServerDemoBooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The sub-folder of the copy's root that holds the books, empty for the
    // root itself; a suite sets it before this one's SetUpTestSuite.
    static std::string& BooksFolder();
    static std::filesystem::path DataRoot();
    static std::filesystem::path SystemFolder() { return DataRoot() / "data"; }
    // "<system folder>NN", the folder of data place n.
    static std::string PlaceFolder(int place);

    // Each statement (UTF-8) in its own transaction.
    void Exec(const std::vector<std::string>& sqlUtf8);
    int QueryInt(const std::string& sqlUtf8);
    std::string QueryText(const std::string& sqlUtf8);  // UTF-8

    // Logs on as operator code (10 or 20) of group 10000.
    static void LogOnAs(int code);

    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

}  // namespace rendo::test
