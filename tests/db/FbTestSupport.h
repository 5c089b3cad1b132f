// What the database tests share: where the engine is, a login, and folders
// the server may write into.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/FbAttachment.h"
#include "support/FbExec.h"
#include "support/TestSupport.h"

namespace rendo::test {

// The two ways the system reaches a database file.
enum class FbPath { Embedded, Server };

std::string FbPathName(FbPath path);
inline void PrintTo(FbPath path, std::ostream* os) {
    *os << FbPathName(path);
}

// RENDO_FB_HOST, default 127.0.0.1.
std::string FbServerHost();
bool FbServerReachable();
// Empty when the server answers; otherwise why not.
std::string FbServerProblem();

// The database account of the accounting product; scripts/fbserver.sh creates it.
FbLogin FbTestLogin();

// An administrator for the services manager: the embedded engine trusts the
// name it is given (it cannot read the server's mappings); through the
// server, the test user is mapped to RDB$ADMIN by scripts/fbserver.sh.
FbLogin FbServiceLogin(FbPath path);

// "path" or "host:path".
std::string FbConnection(FbPath path, const std::filesystem::path& file);
// "service_mgr" or "host:service_mgr".
std::string FbServiceManager(FbPath path);

// A temporary folder the server's own user can create files in. Not sticky,
// so the folder's removal can also delete the files the server made.
class FbTempDir {
public:
    FbTempDir();
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
};

// Lets the server's user read and write a file this process made.
void OpenUpFile(const std::filesystem::path& file);

// A test run once embedded and once through the server, with a fresh
// database file of its own.
class FbDatabaseTest : public ::testing::TestWithParam<FbPath> {
protected:
    void SetUp() override;

    std::string Connection() const { return FbConnection(GetParam(), file_); }
    std::string Connection(const std::filesystem::path& file) const {
        return FbConnection(GetParam(), file);
    }
    // Creates the test's database and leaves db attached to it.
    void CreateDatabase(FbAttachment& db) const;

    FbTempDir dir_;
    std::filesystem::path file_;
};

// Names the instances "Embedded" and "Server".
#define RENDO_INSTANTIATE_FB_PATHS(suite)                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                              \
        Paths, suite,                                                                      \
        ::testing::Values(::rendo::test::FbPath::Embedded, ::rendo::test::FbPath::Server), \
        [](const auto& info) { return ::rendo::test::FbPathName(info.param); })

}  // namespace rendo::test

// Skips a test through the server when it is down, except in CI, where the
// server is part of the run and its absence is a failure.
#define RENDO_REQUIRE_FB_SERVER()                                                         \
    do {                                                                                  \
        std::string problem_ = ::rendo::test::FbServerProblem();                          \
        if (!problem_.empty())                                                            \
            RENDO_SKIP_OR_FAIL_IN_CI(problem_,                                            \
                                     " (start it with: bash scripts/fbserver.sh start)"); \
    } while (0)
