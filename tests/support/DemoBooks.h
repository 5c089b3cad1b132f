// The demo books of books/make-demo-books.sh, a copy for each test.
#pragma once

#include <filesystem>

namespace rendo::test {

// Makes `common` a common application-data folder holding its own copy of the
// demo books: the data root, the shared drive and the registry stand-in. The
// settings file and the data list name the copy's folders, so that nothing a
// test does reaches another test's books.
void CopyDemoBooks(const std::filesystem::path& common);

}  // namespace rendo::test
