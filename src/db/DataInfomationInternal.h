// Helpers shared by the parts of TDataInfomation.
#pragma once

#include <string>

namespace rendo::datainfo {

// "yyyy/mm/dd" of a day count.
std::string SlashDate(int days);
// ASCII letters upper-cased; double-byte characters left alone.
std::string UpperSjis(const std::string& text);
// Whether the folder is a slot of the standard data place, whose slots are
// DATALIST's: a folder directly in one named "DATA", in any case, after
// either separator (the books write paths in the native form). A "data"
// higher up, such as the server's own data root, says nothing.
bool InStandardDataPlace(const std::string& folder);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Not on a network drive: the path is its own universal form.
bool IsLocalFolder(const std::string& folder);
// The state writes of the information file are paced as the product paces them.
void PauseAfterStateWrite();

}  // namespace rendo::datainfo
