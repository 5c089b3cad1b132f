// The bare system database, made by the books' system scripts.
#pragma once

#include <filesystem>
#include <string>

namespace rendo::test {

// The system database of the books' system scripts, kept in the books cache
// (BooksCache.h) under name; more (bash, with DB the database) runs after the
// scripts, to add what a group of tests needs. Copy it, never open it.
std::filesystem::path SystemTemplate(const std::string& name = "system",
                                     const std::string& more = "");

}  // namespace rendo::test
