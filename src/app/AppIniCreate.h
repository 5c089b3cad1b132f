// The accounting product's settings file (qxzaimu.ini): its creation with
// defaults and the connection sections this program reads and writes.
#pragma once

#include <string>

namespace rendo {

// Writes the default settings file, creating it if needed; drops the
// sections DATABASE and MAINFORM. False when the file cannot be written.
bool WriteDefaultSettings();
// Reads LOCAL (mode 0) or SERVER (mode 1) into the environment. Returns 1.
int LoadConnectionSettings(int mode);
// Writes the six connection keys into the section of the current mode.
bool SaveServerSettings();
// APPLICATION/CONNECT as a number; 0 when missing or not a number.
int ReadConnectSetting();
// Writes n to APPLICATION/CONNECT when n < 3.
void WriteConnectSetting(int n);

// "YES" / "NO", and the reading rule (true only for "YES" in any case).
const char* FlagText(bool value);
bool FlagValue(const std::string& text);

std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

}  // namespace rendo
