#include "platform/ParentProgram.h"

#include <ostream>
#include <string>

namespace rendo::platform {

void NotifyParent(std::ostream& out, int message, int linkKind, int exitCode) {
    // One write of the whole line, so that it cannot interleave with other
    // output, and flushed because the parent may be waiting on a pipe.
    const std::string line = "RESULT " + std::to_string(message) + ' ' + std::to_string(linkKind) +
                             ' ' + std::to_string(exitCode) + '\n';
    out << line << std::flush;
}

}  // namespace rendo::platform
