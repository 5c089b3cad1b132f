// Where a link file may be written. The path comes from the operator or a
// parent program, so it is checked before anything is written: a link file
// never replaces a database, the settings file or a data set's information
// file, nor a folder, a device or a pipe.
//
// The check opens the target's folder once and judges that folder, not its
// name: its identity and every folder above it are compared with the books'
// folders, and a folder that holds a data set's files is the books wherever
// it is. The write then goes into the folder the check opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileTarget.h"

namespace rendo {

enum class LinkTargetCheck {
    Ok,           // a new name, or a regular file outside the books
    NotAFile,     // a folder, device, pipe or other special file
    InsideBooks,  // in the data root, the system folder or a data folder
    NoFolder,     // its folder does not exist, or too many links
};

// What a link file must keep away from.
struct BooksPlaces {
    // Nothing is written in these folders, nor in any folder below them.
    std::vector<std::string> folders;
    // Files never written over (the registry stand-in).
    std::vector<std::string> files;
    // Names that make a folder a data set's (the user database and its
    // information file): nothing is written in it nor below it.
    std::vector<std::string> dataSetFiles;
};

struct LinkTarget {
    LinkTargetCheck check = LinkTargetCheck::NoFolder;
    std::string realPath;  // with links and ".." resolved
    // The opened target; an accepted link file is written through it.
    platform::TOpenedTarget target;
};

// The check alone. Folders are compared by identity (the same folder under
// another path or mount is the same folder) and, for folders named in
// another case than they are stored, by their names with ASCII case folded.
LinkTarget CheckLinkTarget(const std::string& path, const BooksPlaces& places);
// Against these folders and the data sets' own files.
LinkTarget CheckLinkTarget(const std::string& path, const std::vector<std::string>& booksFolders);

// The names of a data set's user database and its information file.
std::vector<std::string> DataSetFileNames();

// The places of the books for this run: the data root, the system folder,
// the chosen data folder, every folder of the data list, the product folder
// of every shared drive, the registry stand-in and any data set's folder.
BooksPlaces BooksPlacesOfRun();

// What a refused place is shown with; the path follows each on its own line.
struct TargetRefusals {
    std::string notAFile, insideBooks, noFolder;
};

// CheckLinkTarget against BooksPlacesOfRun; a refusal is shown and gives none.
std::optional<platform::TOpenedTarget> AcceptTarget(const std::string& path,
                                                    const TargetRefusals& refusals);
// The same with the link file's texts.
std::optional<platform::TOpenedTarget> AcceptLinkTarget(const std::string& path);

}  // namespace rendo
