// A copy of the demo books of its own for each test, its system database
// attached as the data module's, the logged-on operator the administrator
// (10) in stand-alone mode. For tests that change data sets.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "db/DataInfomationRec.h"
#include "db/FbTestSupport.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"

namespace rendo::test {

class SyosaiBooks : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The operator of the run: 10 the administrator, 20 an ordinary one.
    void LogOnAs(int code);
    std::string Slot(const char* name) const { return (data_ / name).string(); }
    // The information file of a slot, as the data selection reads it.
    TDataInfomationRec ReadInfo(const std::string& folder) const;
    // Marks a slot's information file with a state and its operator.
    void SetState(const std::string& folder, int status, int operatorCode,
                  const std::string& operatorNameUtf8) const;

    FbTempDir root_;
    std::filesystem::path data_;
    RecordingMessenger messages_;
    AppEnvironmentRec saved_;
};

}  // namespace rendo::test
