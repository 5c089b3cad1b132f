// The product information read once from "AppInfo.ini" beside the program.
// Header-only so that every layer can read the product constants.
// Texts are Shift_JIS bytes as they stand in the file.
#pragma once

#include <string>

namespace rendo {

struct TAppInfoRec {
    // [Application]
    std::string oem = "-";
    std::string regKey = "\\SOFTWARE\\NORVEL";
    // [Zaimu]
    std::string appName = "qxzaimu";
    std::string appTitle = "\x83\x7d\x81\x5b\x83\x66\x83\x8b\x8d\xe0\x96\xb1";  // マーデル財務
    std::string zaimuRegKey = "VADADOROZOR";
    std::string homeDir = "norvel\\vadadorozor";
    std::string shareDir = "vadadorozor";
    std::string serverDir = "\\vadadorozor\\data";
    std::string serverTempDir = "\\vadadorozor\\temp";
    std::string dataDefFile = "qxaccdef.fdb";
    std::string dataFile = "qxacc.fdb";
    std::string dataBackupFile = "qxacc.fbk";
    std::string dataInitFile = "acc%d.gbk";
    std::string dataIniFile = "qxacc.ini";
    int dataListCnt = 120;
    // [VOruro]
    std::string viewDataDir = "qxzview";
    // [Kerdan]
    std::string kerdanHomeDir = "norvel\\vadadorozor";
    // [Dudizoro]
    std::string dudizoroDataDir = "cb_data";
    std::string dudizoroBackupFile = "qxcashbook.fbk";

    // [Database]: the database account used when the settings file names
    // none. A deployment setting, so it is read whatever OEM says and has no
    // built-in value.
    std::string defaultDbUser;
    std::string defaultDbPassword;
};

// The process-wide product constants (built-in defaults until loaded).
inline TAppInfoRec& ProductInfo() {
    static TAppInfoRec info;
    return info;
}

}  // namespace rendo
