/*
 * Fills the shared AppEnvironment() record at start-up and, on failure, sets a message with the
 * application name put in for %s. Folders come first, from the program's path, the user's data
 * folder and the product info, and the connection fields get stand-alone defaults before the four
 * working folders are created. Those defaults must be in place before WriteDefaultSettings runs,
 * because it writes the LOCAL section from the record. The LOCAL section is then read back, after
 * which the host name and GOGLOBAL flag are cleared again.
 */
#include "app/AppEnvironmentInit.h"

#include <filesystem>

#include "app/AppIniCreate.h"
#include "controls/FileFailure.h"
#include "controls/Utils.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

std::string Fill(const std::string& format, const std::string& appName) {
    std::string out = format;
    auto pos = out.find("%s");
    // Only the first "%s" is replaced: "A%sB%s" with "App" gives "AppB%s", and a format without
    // one comes back unchanged.
    if (pos != std::string::npos) out.replace(pos, 2, appName);
    return out;
}

// Reads LOCAL; false when the section holds nothing.
bool ReadLocal(IniFile& ini) {
    // Also false when the file cannot be loaded; a LOCAL section of only whitespace counts as
    // empty.
    if (!ini.Load()) return false;
    return !TrimWide(ini.SectionText("LOCAL")).empty();
}

}  // namespace

bool InitAppEnvironment(const std::string& programFilePath, std::string& message) {
    auto& env = AppEnvironment();
    const auto& info = ProductInfo();
    std::string failure = "アプリケーションの初期化に失敗しました。\r%sを終了します。";
    auto fail = [&](const std::string& text) {
        message = Fill(text, env.appName);
        return false;
    };

    env.osMajorVersion = GetOsMajorVersion();
    env.windowsUserName = GetWindowsUserName();
    env.pcName = GetPcName();
    env.programFolder = ExcludeDelimiter(ExtractFolder(programFilePath));
    env.exeParentFolder = ExtractFolder(env.programFolder);
    // print, help and sql hang off exeParentFolder, which is taken from programFolder after its
    // trailing delimiter is removed.
    env.printFolder = JoinPath(env.exeParentFolder, "print");
    env.helpFolder = JoinPath(env.exeParentFolder, "help");
    env.sqlFolder = JoinPath(env.exeParentFolder, "sql");

    const std::string appData = GetAppDataFolder(true);
    if (appData.empty())
        return fail(
            "アプリケーションの初期化に失敗しました。\r%sを終了します。\r"
            "データフォルダの取得に失敗しました。");
    env.dataRootFolder = JoinPath(appData, info.homeDir);
    env.iniFolder = JoinPath(env.dataRootFolder, "ini");
    env.logFolder = JoinPath(env.dataRootFolder, "log");
    env.tempFolder = JoinPath(env.dataRootFolder, "temp");
    env.osTempFolder = GetTempFolder("");
    env.windowsSystemFolder = GetWindowsSystemFolder();
    env.documentsDataFolder = JoinPath(GetDocumentsFolder(), info.homeDir);
    env.viewFolder = env.osTempFolder + kPathDelim + NativePath(info.viewDataDir);
    env.systemFolder = JoinPath(env.dataRootFolder, "data");
    env.dataFolder.clear();
    env.hostName = env.pcName;
    env.dbUser = info.defaultDbUser;
    env.dbPassword = info.defaultDbPassword;
    env.goGlobal = false;
    env.groupMode = false;
    env.logonKind = LogonKind::Operator;
    env.connectionMode = ConnectionMode::StandAlone;
    env.partnerEdition = info.oem == "Tavenlix" ? 1 : 0;

    // The first folder that cannot be made ends start-up with the general failure text.
    for (const auto* folder :
         {&env.iniFolder, &env.logFolder, &env.tempFolder, &env.documentsDataFolder})
        if (!EnsureFolder(*folder)) return fail(failure);
    SetFileErrorLogFolder(env.logFolder);
    env.settingsFilePath = JoinPath(env.dataRootFolder, info.appName + ".ini");

    const std::string notSetUp =
        "アプリケーションの初期設定がおこなわれていないため\r%sを終了します。";
    std::error_code ec;
    // A failed existence check counts as a missing file, so the defaults are written then as well.
    if (!std::filesystem::exists(env.settingsFilePath, ec) && !WriteDefaultSettings())
        return fail(notSetUp);

    IniFile ini(env.settingsFilePath);
    if (!ReadLocal(ini)) {
        if (!WriteDefaultSettings()) return fail(notSetUp);
        // Loads again so the reads below see the defaults just written; its result is not used.
        ReadLocal(ini);
    }
    env.hostName = ini.Read("LOCAL", "HOSTNAME");
    env.goGlobal = FlagValue(ini.Read("LOCAL", "GOGLOBAL"));
    env.groupMode = FlagValue(ini.Read("LOCAL", "GROUP"));
    env.systemFolder = NativePath(ini.Read("LOCAL", "SYSDIR"));
    env.dbUser = UpperAscii(ini.Read("LOCAL", "USER"));
    env.dbPassword = LowerAscii(ini.Read("LOCAL", "PASSWORD"));

    // Start-up always runs stand-alone; the logon may switch.
    env.hostName.clear();
    env.goGlobal = false;
    env.groupId = 10000;
    return true;
}

}  // namespace rendo
