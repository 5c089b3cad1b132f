// Paths in the native form. The accounting product writes "\" between path
// parts; every place that joins or normalises a path goes through here.
#pragma once

#include <string>
#include <string_view>

namespace rendo {

#ifdef _WIN32
inline constexpr char kPathDelim = '\\';
#else
inline constexpr char kPathDelim = '/';
#endif

// Turns every "\" and "/" into the native separator.
std::string NativePath(std::string_view path);
// a + separator + b, with exactly one separator between them.
std::string JoinPath(std::string_view a, std::string_view b);
// The path with exactly one trailing separator.
std::string IncludeDelimiter(std::string_view path);
// The path without a trailing separator (a root stays a root).
std::string ExcludeDelimiter(std::string_view path);
// The folder part of a path, without a trailing separator.
std::string ExtractFolder(std::string_view path);
// The last part of a path.
std::string ExtractFileName(std::string_view path);

// A path of nothing but blanks: ASCII blanks and control bytes, and the
// full-width space as UTF-8 (the native form of a command line) or Shift_JIS.
bool BlankPath(std::string_view path);

// A path that is only the root of a drive: "/" in any spelling ("//",
// "/tmp/..") and the drive-letter forms "X:" and "X:\" the accounting
// product writes.
bool IsDriveRoot(std::string_view path);
// The drive-letter part ("X:") of a path, or empty.
std::string DriveOf(std::string_view path);
// A path that is only a network share: "\\server\share", with or without
// a trailing separator.
bool IsShareRoot(std::string_view path);
// The share part ("\\server\share") of a path, or empty.
std::string ShareOf(std::string_view path);

}  // namespace rendo
