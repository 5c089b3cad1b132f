// Company books made by books/company/make-company.sh: each profile is made
// once (it takes a while; see support/BooksCache.h) and copied for every test
// that uses it, so that a test may change its own copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/FbAttachment.h"

namespace rendo::test {

// A copy of the profile's books as folder/qxacc.fdb, owned by the test login.
std::filesystem::path CopyCompanyBooks(const std::string& profile,
                                       const std::filesystem::path& folder);

// Statements written in UTF-8, run in Shift_JIS on a books file, each committed.
void ExecBooks(const std::filesystem::path& file, const std::vector<std::string>& sqlUtf8);

// Opens the user database of the data module on a books file; closes it again.
void OpenUserDatabase(const std::filesystem::path& file);
void CloseUserDatabase();

}  // namespace rendo::test
