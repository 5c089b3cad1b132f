// The process-wide environment record. Written at start-up, at logon and by
// data selection; read by everyone else when they need it.
//
// Kept header-only so that the database and data-list layers, which sit below
// the start-up code, can read it.
#pragma once

#include <cstdint>
#include <string>

#include "env/ConnectionMode.h"
#include "env/LogonKind.h"

namespace rendo {

struct AppEnvironmentRec {
    // Start-up (in the order they are computed).
    std::string appName = "オルヴァン連動コンポーネント";  // UTF-8, for messages
    int osMajorVersion = 0;
    int menuHeight = 0, captionHeight = 0, frameWidth = 0, frameExtra = 0;
    std::string windowsUserName;
    std::string pcName;
    std::string programFolder;
    std::string exeParentFolder;
    std::string printFolder, helpFolder, sqlFolder;
    std::string dataRootFolder;
    std::string iniFolder, logFolder, tempFolder;
    std::string osTempFolder;
    std::string windowsSystemFolder;
    std::string documentsDataFolder;
    std::string viewFolder;
    // Folders are the file system's names; the books store them converted
    // (platform/StoredPath.h).
    std::string systemFolder;
    std::string dataFolder;
    std::string hostName;
    std::string dbUser;
    std::string dbPassword;
    bool goGlobal = false;
    bool groupMode = false;
    int groupId = 10000;
    LogonKind logonKind = LogonKind::Operator;
    ConnectionMode connectionMode = ConnectionMode::StandAlone;
    std::string settingsFilePath;
    std::uint8_t partnerEdition = 0;
    bool dataDamaged = false;

    // Logon.
    int loginCode = 0;
    int operatorCode = 0;      // groupId * 10000 + loginCode
    std::string operatorName;  // Shift_JIS, as stored
    int jobLevel = 0;          // 9 is the administrator
    bool officeOperator = false;
    std::string serverTempFolder;

    // Data selection.
    std::string dataListPath;

    // Not filled by this system; written empty where they appear in logs.
    std::string serialNumber, appVersion, dataVersion;
};

inline AppEnvironmentRec& AppEnvironment() {
    static AppEnvironmentRec env;
    return env;
}

// An operator code as the operator knows it: stored codes carry the group
// (groupId * 10000 + login code), and are shown and compared without it.
inline int PlainOperatorCode(int operatorCode) {
    const int group = AppEnvironment().groupId * 10000;
    return group ? operatorCode % group : operatorCode;
}

}  // namespace rendo
