// Paths kept in the books. The system database keeps every path (the data
// list's PASNAME and its kin, the data places, the operator's last data
// folder, the server's file procedures' arguments) as Shift_JIS, like all its
// texts. In memory a path is always the file system's name: a statement
// binds StoredPath(path) and reads NativeFileName(column), and nothing else
// converts a path. In memory a path is UTF-8 on every system.
#pragma once

#include <string>
#include <string_view>

namespace rendo {

// A path as the books store it, as the file system names it.
std::string NativeFileName(std::string_view stored);
// A file-system path as the books store it. A character Shift_JIS lacks
// becomes '?' (such a folder cannot be listed in the books).
std::string StoredPath(std::string_view native);
// A file-system path as UTF-8 text for the operator.
std::string PathText(std::string_view native);

}  // namespace rendo
