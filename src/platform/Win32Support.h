// Windows only. Paths and texts are UTF-8 in the core and UTF-16 at every
// Win32 call; the conversion happens here and nowhere else. A Win32 error
// leaves the platform layer as the errno that POSIX gives for it, so that
// callers tell failures apart the same way on both.
#pragma once

#include <string>
#include <string_view>

namespace rendo::platform {

// Malformed UTF-8 becomes U+FFFD (it names no file there is).
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// An environment variable as UTF-8; empty when unset.
std::string EnvUtf8(const wchar_t* name);

// The errno of a GetLastError() value; EIO for one without a match.
int ErrnoOf(unsigned long win32Error);

}  // namespace rendo::platform
