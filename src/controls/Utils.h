// Folder, path and environment helpers shared by the whole program. The
// folders come from the operating system; where it gives none, the program's
// own folder stands in. A returned folder has no trailing separator.
//
// Paths written by the accounting product use drive letters ("C:\data");
// on POSIX systems "X:" and "X:\" still count as drive roots, next to "/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo {

// The folder of the running program file.
std::string GetProgramFolder();

// True when the folder exists; otherwise creates it with its missing
// parents and says whether that worked. A bare drive or network share
// ("X:\", "\\server\share") is never created, nor anything on a drive or
// share that does not exist.
bool EnsureFolder(std::string_view path);

// The system folder; empty where the system has none (POSIX).
std::string GetWindowsSystemFolder();
std::string GetDocumentsFolder();
// Common to all users (allUsers) or the user's own.
std::string GetAppDataFolder(bool allUsers);
std::string GetDesktopFolder();
// The folder named by TEMP when it exists, else defaultFolder unchanged.
std::string GetTempFolder(std::string_view defaultFolder);

// The universal (\\server\share) form of a path on a mapped network drive.
// POSIX mounts have no such form: the path comes back unchanged.
std::string GetUniversalPath(std::string_view path);

// The sub-folders of folder, sorted by name, as bare names or as full paths.
// Empty when the folder is blank or does not exist.
std::vector<std::string> GetSubFolders(std::string_view folder, bool namesOnly);

// The short (8.3) form of an existing path; POSIX names have no short form,
// so the path itself. Throws std::runtime_error("ファイルが見つかりません。")
// when the path does not exist.
std::string GetShortPath(std::string_view path);

int GetOsMajorVersion();
// The logon name of the current user (at most 1024 characters); empty when
// the system does not tell.
std::string GetWindowsUserName();
// The computer's network name, or "PCNAME-ERROR" when it cannot be read.
std::string GetPcName();

// value × dpi ÷ baseDpi, truncated. A baseDpi of 0 means the screen's
// resolution, which the window layer sets with SetScreenDpi (96 until then).
int ScaleToDpi(int value, int dpi, int baseDpi);
void SetScreenDpi(int dpi);
int ScreenDpi();

}  // namespace rendo
