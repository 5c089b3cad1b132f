// Where the operating system keeps things. On Windows these are the shell's
// special folders; elsewhere they follow the XDG base directories, and each
// can be moved by an environment variable (tests and packagers use them).
//
// Every function returns an empty text when the system gives nothing; the
// callers apply their own fallbacks.
#pragma once

#include <string>

namespace rendo::platform {

// Common application data: $ORVANE_COMMON_APPDATA, else $XDG_DATA_HOME, else
// ~/.local/share. (A per-machine folder such as /var/lib is not writable by
// the operators who run the program, and the accounting product shares the
// folder with them.)
std::string CommonAppDataFolder();
// The user's own application data: $XDG_CONFIG_HOME, else ~/.config.
std::string UserAppDataFolder();
// Documents: $ORVANE_DOCUMENTS, else XDG_DOCUMENTS_DIR from user-dirs.dirs,
// else ~/Documents.
std::string DocumentsFolder();
// Desktop: XDG_DESKTOP_DIR, else ~/Desktop.
std::string DesktopFolder();
// The stand-in for the Windows system folder: empty on POSIX systems.
std::string SystemFolder();
// The folder named by the environment variable TEMP, whether or not it exists.
std::string TempVariable();
// The system's temporary folder ($TMPDIR, else /tmp).
std::string SystemTempFolder();
// The per-user runtime folder ($XDG_RUNTIME_DIR, else the temp folder).
std::string RuntimeFolder();
// The full path of the running program file.
std::string ProgramFilePath();
// The computer's network name; empty when it cannot be read.
std::string ComputerName();
// The logon name of the current user; empty when it cannot be read.
std::string LogonUserName();
// The major version of the operating system (the kernel's on Linux).
int OsMajorVersion();

}  // namespace rendo::platform
