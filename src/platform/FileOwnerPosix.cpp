/*
 * Copies one path's owner, group (only as root) and mode bits onto another; the 07777 mask drops
 * the file type.
 */
#include "platform/FileOwner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rendo {

bool TakeOwnerAndMode(const std::string& model, const std::string& target) {
    struct stat old {};
    if (::stat(model.c_str(), &old) != 0) return false;
    bool ok = true;
    if (::geteuid() == 0 && ::chown(target.c_str(), old.st_uid, old.st_gid) != 0) ok = false;
    if (::chmod(target.c_str(), old.st_mode & 07777) != 0) ok = false;
    return ok;
}

}  // namespace rendo
