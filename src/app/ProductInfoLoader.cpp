/*
 * Finds AppInfo.ini and loads it into the global ProductInfo() record. ProductInfoFile prefers a
 * file beside the program and otherwise looks in the installed data folder. LoadProductInfo checks
 * the chosen file, reads it through IniFile and fills a local TAppInfoRec. The product keys are
 * read only when an OEM value is set. The database user and password are always read. The record
 * replaces ProductInfo() in one assignment, and only on success, so a 0 or -10 result leaves the
 * previous contents in place.
 */
#include "app/ProductInfoLoader.h"

#include <charconv>
#include <filesystem>

#include "env/BuildInfo.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

namespace rendo {
namespace {

// Parses the whole string as a decimal int. An empty string, trailing characters or an
// out-of-range value all give def; for example, "120" gives 120 and "12a" gives def.
int ToInt(const std::string& s, int def) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return (ec == std::errc() && p == s.data() + s.size()) ? n : def;
}

}  // namespace

std::string ProductInfoFile(const std::string& programFilePath) {
    const std::string folder = ExtractFolder(programFilePath);
    const std::string beside = JoinPath(folder, "AppInfo.ini");
    std::error_code ec;
    // Anything under the name beside the program counts, so that an
    // unreadable one is reported rather than passed over.
    if (std::filesystem::symlink_status(beside, ec).type() != std::filesystem::file_type::not_found)
        return beside;
    // The fallback is the file in the folder build::kDataFromProgram, taken relative to the
    // program's folder.
    const std::string installed =
        JoinPath(JoinPath(folder, build::kDataFromProgram), "AppInfo.ini");
    // When exists fails it reports false through ec, so an unreadable installed folder falls back
    // to the path beside the program.
    if (std::filesystem::exists(installed, ec)) return installed;
    // With neither file present the path beside the program is returned, so the caller reports
    // that path as missing.
    return beside;
}

int LoadProductInfo(const std::string& programFilePath) {
    const std::string path = ProductInfoFile(programFilePath);
    std::error_code ec;
    // A missing file, or an error while testing for it, gives 0.
    if (!std::filesystem::exists(path, ec)) return 0;
    // A name that exists but is not a regular file, such as a directory, counts as a read failure.
    if (!std::filesystem::is_regular_file(path, ec)) return -10;
    IniFile ini(path);
    if (!ini.Load()) return -10;

    TAppInfoRec rec;
    const std::string oem = ini.Read("Application", "OEM");
    // An empty OEM value or "-" skips every product key, and rec keeps its built-in defaults.
    if (!oem.empty() && oem != "-") {
        auto str = [&](const char* sec, const char* key) { return ini.Read(sec, key); };
        rec.oem = oem;
        rec.regKey = str("Application", "RegKey");
        rec.appName = str("Zaimu", "AppName");
        rec.appTitle = str("Zaimu", "AppTitle");
        rec.zaimuRegKey = str("Zaimu", "RegKey");
        rec.homeDir = str("Zaimu", "HomeDir");
        rec.shareDir = str("Zaimu", "ShareDir");
        rec.serverDir = str("Zaimu", "ServerDir");
        rec.serverTempDir = str("Zaimu", "ServerTempDir");
        rec.dataDefFile = str("Zaimu", "DataDefFile");
        rec.dataFile = str("Zaimu", "DataFile");
        rec.dataBackupFile = str("Zaimu", "DataBackupFile");
        rec.dataInitFile = str("Zaimu", "DataInitFile");
        rec.dataIniFile = str("Zaimu", "DataIniFile");
        // A missing or non-numeric DataListCnt becomes 120.
        rec.dataListCnt = ToInt(str("Zaimu", "DataListCnt"), 120);
        rec.viewDataDir = str("VOruro", "DataDir");
        rec.kerdanHomeDir = str("Kerdan", "HomeDir");
        rec.dudizoroDataDir = str("Dudizoro", "DataDir");
        rec.dudizoroBackupFile = str("Dudizoro", "DataBackupFile");
    }
    // The database credentials are read whatever the OEM value is.
    rec.defaultDbUser = ini.Read("Database", "User");
    rec.defaultDbPassword = ini.Read("Database", "Password");
    ProductInfo() = rec;
    return 1;
}

}  // namespace rendo
