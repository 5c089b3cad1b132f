// The demo books of books/make-demo-books.sh, a copy for each test.
#pragma once

#include <filesystem>
#include <string>

namespace rendo::test {

// Makes `common` a common application-data folder holding its own copy of the
// demo books: the data root, the shared drive and the registry stand-in. The
// settings file and the data list name the copy's folders, so that nothing a
// test does reaches another test's books.
void CopyDemoBooks(const std::filesystem::path& common);

// Runs books/make-demo-books.sh on `common` itself, without the company data
// sets (the system databases alone, in a second or two), under the C locale as
// the books' cache runs it. Its exit status; what it said goes into out.
int MakeSystemBooks(const std::filesystem::path& common, std::string& out);

// Adds yen to the opening balance of the account with this user code, in one
// row of the data set's own database: its opening trial balance then no
// longer agrees. Fails the test when the statement does not run.
void AddToOpening(const std::filesystem::path& dataFolder, const std::string& userCode, int yen);

}  // namespace rendo::test
