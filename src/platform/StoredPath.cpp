#include "platform/StoredPath.h"

#include "text/Sjis.h"

namespace rendo {

#ifdef _WIN32

std::string NativeFileName(std::string_view stored) {
    return std::string(stored);
}

std::string StoredPath(std::string_view native) {
    return std::string(native);
}

std::string PathText(std::string_view native) {
    return SjisToUtf8(native);
}

#else

std::string NativeFileName(std::string_view stored) {
    return SjisToUtf8(stored);
}

std::string StoredPath(std::string_view native) {
    return Utf8ToSjis(native);
}

std::string PathText(std::string_view native) {
    return std::string(native);
}

#endif

}  // namespace rendo
