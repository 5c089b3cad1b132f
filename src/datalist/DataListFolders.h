// Every data folder the system database knows of, in any list and any
// group: the folders whose files nothing but the books may write.
#pragma once

#include <string>
#include <vector>

namespace rendo {

// The file system's names of the stored paths (PASNAME), without blanks. A list that cannot be read
// (an older system database without it) is left out.
std::vector<std::string> AllDataListFolders();

}  // namespace rendo
