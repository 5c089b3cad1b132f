#include "platform/StoredPath.h"

#include "text/Sjis.h"

namespace rendo {

// The file system's names are UTF-8 in memory on every system (Windows'
// UTF-16 names are converted at each call).

std::string NativeFileName(std::string_view stored) {
    return SjisToUtf8(stored);
}

std::string StoredPath(std::string_view native) {
    return Utf8ToSjis(native);
}

std::string PathText(std::string_view native) {
    return std::string(native);
}

}  // namespace rendo
