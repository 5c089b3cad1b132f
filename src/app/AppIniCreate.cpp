/*
 * Reads and writes the settings INI at AppEnvironment().settingsFilePath, moving connection values
 * between it and the shared environment record. Each call opens and loads its own IniFile; writers
 * give up when the load fails and save through SaveSettings, which reports a failed write, while
 * readers carry on with the defaults passed to Read. Connection keys live in LOCAL for every mode
 * but ClientServer, which uses SERVER, and APPLICATION/CONNECT holds the mode as a number.
 */
#include "app/AppIniCreate.h"

#include <charconv>

#include "controls/FileFailure.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

namespace rendo {
namespace {

const char* SectionOf(ConnectionMode mode) {
    // StandAlone and any mode other than ClientServer map to LOCAL.
    return mode == ConnectionMode::ClientServer ? "SERVER" : "LOCAL";
}

}  // namespace

// Only ASCII letters change case: the bytes of a Shift_JIS path must not.
std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

const char* FlagText(bool value) {
    return value ? "YES" : "NO";
}

bool FlagValue(const std::string& text) {
    // "yes" and "Yes" are true; " YES" and "Y" are false.
    return UpperAscii(text) == "YES";
}

namespace {

// The settings file is the program's state: a failed write is said and
// fails the run.
bool SaveSettings(IniFile& ini) {
    if (ini.Save()) return true;
    ReportStateWriteFailure("アプリケーションの設定ファイルを書き込めませんでした。", ini.path(),
                            ini.saveError(), ini.saveErrorText());
    return false;
}

}  // namespace

bool WriteDefaultSettings() {
    auto& env = AppEnvironment();
    IniFile ini(env.settingsFilePath);
    if (!ini.Load()) return false;
    ini.EraseSection("DATABASE");
    ini.EraseSection("MAINFORM");
    // Window position, size and CONNECT 0 are reset; LOCAL takes the current environment values,
    // while SERVER gets blanks and NO except for user and password.
    ini.Write("APPLICATION", "TOP", "0");
    ini.Write("APPLICATION", "LEFT", "0");
    ini.Write("APPLICATION", "WIDTH", "1024");
    ini.Write("APPLICATION", "HEIGHT", "738");
    ini.Write("APPLICATION", "CONNECT", "0");
    ini.Write("LOCAL", "HOSTNAME", env.hostName);
    ini.Write("LOCAL", "GOGLOBAL", FlagText(env.goGlobal));
    ini.Write("LOCAL", "GROUP", FlagText(env.groupMode));
    ini.Write("LOCAL", "SYSDIR", env.systemFolder);
    ini.Write("LOCAL", "USER", env.dbUser);
    ini.Write("LOCAL", "PASSWORD", env.dbPassword);
    ini.Write("SERVER", "HOSTNAME", "");
    ini.Write("SERVER", "GOGLOBAL", "NO");
    ini.Write("SERVER", "GROUP", "NO");
    ini.Write("SERVER", "SYSDIR", "");
    ini.Write("SERVER", "USER", env.dbUser);
    ini.Write("SERVER", "PASSWORD", env.dbPassword);
    return SaveSettings(ini);
}

int LoadConnectionSettings(ConnectionMode mode) {
    auto& env = AppEnvironment();
    const auto& info = ProductInfo();
    IniFile ini(env.settingsFilePath);
    // A load failure is ignored: every key then takes its default.
    ini.Load();
    const char* sec = SectionOf(mode);
    env.hostName = ini.Read(sec, "HOSTNAME", "");
    env.goGlobal = FlagValue(ini.Read(sec, "GOGLOBAL", "NO"));
    // Kept as written: folder names are case-sensitive here, and every
    // comparison of folders folds case itself.
    env.systemFolder = NativePath(ini.Read(sec, "SYSDIR", ""));
    env.dbUser = UpperAscii(ini.Read(sec, "USER", info.defaultDbUser));
    env.dbPassword = LowerAscii(ini.Read(sec, "PASSWORD", info.defaultDbPassword));
    // GROUP is not read: group mode is always off after this call.
    env.groupMode = false;
    return 1;
}

bool SaveServerSettings() {
    auto& env = AppEnvironment();
    IniFile ini(env.settingsFilePath);
    if (!ini.Load()) return false;
    // The section follows env.connectionMode, so saving in client/server mode writes SERVER.
    const char* sec = SectionOf(env.connectionMode);
    ini.Write(sec, "HOSTNAME", env.hostName);
    ini.Write(sec, "GOGLOBAL", FlagText(env.goGlobal));
    ini.Write(sec, "GROUP", FlagText(env.groupMode));
    ini.Write(sec, "SYSDIR", env.systemFolder);
    ini.Write(sec, "USER", env.dbUser);
    ini.Write(sec, "PASSWORD", env.dbPassword);
    return SaveSettings(ini);
}

ConnectionMode ReadConnectSetting() {
    IniFile ini(AppEnvironment().settingsFilePath);
    ini.Load();
    const std::string v = ini.Read("APPLICATION", "CONNECT", "0");
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be a number: "2" is read, while "", " 2" or "2x" give StandAlone.
    if (ec != std::errc() || p != v.data() + v.size()) return ConnectionMode::StandAlone;
    return ConnectionModeOf(n);
}

void WriteConnectSetting(ConnectionMode mode) {
    const int n = ConnectionModeNumber(mode);
    // A number of 3 or more leaves the file untouched; a failed load skips silently, and a failed
    // save is only reported.
    if (n >= 3) return;
    IniFile ini(AppEnvironment().settingsFilePath);
    if (!ini.Load()) return;
    ini.Write("APPLICATION", "CONNECT", std::to_string(n));
    SaveSettings(ini);
}

}  // namespace rendo
