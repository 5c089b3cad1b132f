// Where a link file may be written. The path comes from the operator or a
// parent program, so it is checked before anything is written: a link file
// never replaces a database, the settings file or a data set's information
// file, nor a folder, a device or a pipe.
#pragma once

#include <string>
#include <vector>

namespace rendo {

enum class LinkTargetCheck {
    Ok,           // a new name, or a regular file outside the books
    NotAFile,     // a folder, device, pipe or other special file
    InsideBooks,  // in the data root, the system folder or a data folder
    NoFolder,     // its folder does not exist, or too many links
};

struct TLinkTarget {
    LinkTargetCheck check = LinkTargetCheck::NoFolder;
    std::string realPath;  // with links and ".." resolved
};

// The check alone: the path's real target against the given folders, each
// compared with its own links resolved and ASCII case folded (a folder of
// the books may be named in another case than it is stored).
TLinkTarget CheckLinkTarget(const std::string& path, const std::vector<std::string>& booksFolders);

// The folders of the books for this run: the data root, the system folder,
// the chosen data folder and every folder of the data list.
std::vector<std::string> BooksFolders();

// CheckLinkTarget against BooksFolders; a refusal is shown and gives false.
bool AcceptLinkTarget(const std::string& path);

}  // namespace rendo
