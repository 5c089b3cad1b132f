// The accounting product's settings file (qxzaimu.ini): its creation with
// defaults and the connection sections this program reads and writes.
#pragma once

#include <string>

#include "env/ConnectionMode.h"

namespace rendo {

// Writes the default settings file, creating it if needed; drops the
// sections DATABASE and MAINFORM. False when the file cannot be written.
bool WriteDefaultSettings();
// Reads LOCAL (stand-alone) or SERVER (client/server) into the environment.
// Returns 1.
int LoadConnectionSettings(ConnectionMode mode);
// Writes the six connection keys into the section of the current mode.
bool SaveServerSettings();
// APPLICATION/CONNECT; stand-alone when missing or not a number.
ConnectionMode ReadConnectSetting();
// Writes the mode's number to APPLICATION/CONNECT when it is below 3.
void WriteConnectSetting(ConnectionMode mode);

// "YES" / "NO", and the reading rule (true only for "YES" in any case).
const char* FlagText(bool value);
bool FlagValue(const std::string& text);

std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

}  // namespace rendo
