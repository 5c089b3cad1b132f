// A system database of its own for each data-list test, built from the
// books' system scripts, attached as the data module's system database in
// stand-alone mode (group 10000).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datalist/DataSentakuListCtl.h"
#include "db/FbTestSupport.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"

namespace rendo::test {

// The system database of a copy of the demo books (support/DemoBooks.h),
// made once per test program; the copy stays for the life of the program.
const std::filesystem::path& DemoSystemDatabase();
// The same, the copy in a folder with a Japanese name.
const std::filesystem::path& DemoSystemDatabaseInJapaneseFolder();

class DataListFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Attaches a copy of this database instead of the empty one.
    void UseSystemDatabase(const std::filesystem::path& source);
    // Each statement (UTF-8) in its own transaction.
    void Exec(const std::vector<std::string>& sqlUtf8);
    // The fixed slots 1..count below the system folder.
    void MakeSlots(int count);
    // One integer of the first row of a select.
    int QueryInt(const std::string& sqlUtf8);
    std::string QueryText(const std::string& sqlUtf8);

    std::string Slot(int rec) const;

    FbTempDir dir_;
    std::string sysFolder_;
    std::filesystem::path sysDb_;
    TDataSentakuListCtl ctl_;
    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

}  // namespace rendo::test
