/*
 * Checks that the three parent-window calls write nothing to standard output, and that
 * NotifyParent writes one "RESULT" line with its three numbers, either to stdout or to a given
 * stream.
 */
#include "platform/ParentProgram.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rendo::platform {
namespace {

TEST(ParentProgramTest, OutcomeIsOneLineOnStandardOutput) {
    testing::internal::CaptureStdout();
    DisableParentWindow(1234);
    BringParentToFront(1234);
    EnableParentWindow(1234);
    NotifyParent(1234, 49152, 3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "RESULT 49152 3 0\n");
}

TEST(ParentProgramTest, OutcomeGoesToTheGivenStream) {
    std::ostringstream out;
    NotifyParent(out, 1025, 0, 2);
    NotifyParent(out, -1, 7, 1);
    EXPECT_EQ(out.str(), "RESULT 1025 0 2\nRESULT -1 7 1\n");
}

}  // namespace
}  // namespace rendo::platform
