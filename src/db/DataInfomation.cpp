/*
 * Reads and writes one data set's state and summary for TDataInfomation, and holds the small path
 * and text helpers its other parts share. ReadIniFile is the reading entry point. It clears the
 * record, hands modes whose files are on the server to ReadServerInfo, and in stand-alone mode
 * reads the information file beside the user database. The write methods act only in stand-alone
 * mode. WriteIniFile and the two state setters leave the reason for a failed write in writeError,
 * while RefreshIniFile rewrites a section or lets a connect and disconnect rewrite the file.
 */
#include "db/DataInfomation.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "calendar/Date.h"
#include "controls/Utils.h"
#include "db/DataInfomationFile.h"
#include "db/DataInfomationInternal.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace datainfo {

// Zero-padded, so years 0 to 9999 give the fixed "yyyy/mm/dd" width that KISHU and KIMATU are
// stored in.
std::string SlashDate(int days) {
    const Ymd d = DecodeDate(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

std::string UpperSjis(const std::string& text) {
    std::string out = text;
    // Steps a whole character at a time, so a trail byte of a double-byte character that falls in
    // 'a'..'z' is not upper-cased.
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = SjisCharLen(out, i);
        if (n == 1 && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += n;
    }
    return out;
}

// Example: "c:\srv\data\slot1\" becomes "C:/SRV/DATA/SLOT1", loses "/SLOT1" and ends in "/DATA",
// giving true. "C:/MYDATA/slot1" has no slash before DATA, giving false. A bare "slot1" has no
// separator, giving false.
bool InStandardDataPlace(const std::string& folder) {
    std::string folded = UpperSjis(folder);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t n = SjisCharLen(folded, i);
        // Only single-byte characters are turned into '/', since a Shift_JIS trail byte can equal
        // '\\'.
        if (n == 1 && folded[i] == '\\') folded[i] = '/';
        i += n;
    }
    while (!folded.empty() && folded.back() == '/') folded.pop_back();
    // The slot's own folder goes; what remains must end in the place's.
    const std::size_t slot = folded.rfind('/');
    if (slot == std::string::npos) return false;
    folded.resize(slot);
    const std::string place = "/DATA";
    return folded.size() >= place.size() &&
           folded.compare(folded.size() - place.size(), place.size(), place) == 0;
}

// The error_code overloads make an unreachable path answer false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool IsLocalFolder(const std::string& folder) {
    return GetUniversalPath(folder) == folder;
}

void PauseAfterStateWrite() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace datainfo

using namespace datainfo;

bool TDataInfomation::ReadDataInfo(const std::string& folder, TDataInfomationRec& r) {
    return ReadIniFile(AppEnvironment().hostName, folder, r);
}

bool TDataInfomation::ReadIniFile(const std::string& host, const std::string& folder,
                                  TDataInfomationRec& r) {
    ClearRec(r);
    // A folder of only blanks gives false, with the record already cleared.
    if (TrimWide(folder).empty()) return false;
    if (FilesOnServer(connectionMode)) return ReadServerInfo(host, folder, r);
    // Other client/server modes have no file to read here: the result is true with the cleared
    // record, whose status is free.
    if (connectionMode != ConnectionMode::StandAlone) return true;

    const std::string dataFile = DataFilePath(folder);
    const std::string infoFile = DataInfoFilePath(folder);
    const bool hasData = FileExists(dataFile);
    const bool hasInfo = FileExists(infoFile);
    // False only when neither file is present; every later path returns true and reports trouble
    // through r.status.
    if (!hasData && !hasInfo) return false;
    if (hasData && !hasInfo && IsLocalFolder(folder)) {
        // Opening with use recorded writes the file; closing sets it free.
        TDM& dm = DM();
        // A local user database that cannot be opened is reported unreadable without trying to
        // load the file.
        if (!dm.fnAccDatConnected(host, folder, true)) {
            r.status = kDataStatusUnreadable;
            return true;
        }
        dm.fnAccDatDisconnected(folder, true, false);
    }
    // A failed or out-of-range load is cleared again, so no half-filled fields stay beside the
    // unreadable status.
    if (!LoadDataInfoFile(infoFile, r)) {
        ClearRec(r);
        r.status = kDataStatusUnreadable;
    }
    return true;
}

bool TDataInfomation::WriteIniFile(const std::string& folder, const std::string& section,
                                   const TDataInfomationRec& r) {
    if (connectionMode != ConnectionMode::StandAlone) return true;
    // rec takes r before the save, so it changes even when the save then fails.
    rec = r;
    return SaveDataInfoFile(DataInfoFilePath(folder), section, rec, &writeError);
}

bool TDataInfomation::SetDataStatus(const std::string& folder, int status) {
    if (connectionMode != ConnectionMode::StandAlone) return true;
    const auto& env = AppEnvironment();
    const bool ok = SaveStateKeys(DataInfoFilePath(folder), kDataStateKeys, status,
                                  env.operatorCode, env.operatorName, &writeError);
    // The pause follows the write whether or not it succeeded.
    PauseAfterStateWrite();
    return ok;
}

bool TDataInfomation::SetShareStatus(const std::string& folder, int shareStatus) {
    if (connectionMode != ConnectionMode::StandAlone) return true;
    const auto& env = AppEnvironment();
    const bool ok = SaveStateKeys(DataInfoFilePath(folder), kShareStateKeys, shareStatus,
                                  env.operatorCode, env.operatorName, &writeError);
    PauseAfterStateWrite();
    return ok;
}

bool TDataInfomation::RefreshIniFile(const std::string& folder, const std::string& section) {
    if (connectionMode != ConnectionMode::StandAlone) return true;
    if (!section.empty()) {
        // rec is cleared first, so rewriting DATASTS stores a free state with home share status
        // and no operators.
        ClearRec(rec);
        // A summary that could not be read leaves the file's one in place.
        if (section == kDataInfoSection && !GetDataInfoRecOf(folder, rec)) return false;
        // No error pointer is passed here, so writeError keeps its earlier value.
        return SaveDataInfoFile(DataInfoFilePath(folder), section, rec);
    }
    // Without a section, the file is remade the way ReadIniFile makes a missing one: the local
    // user database is opened with use recorded, with an empty host, and then closed.
    if (!IsLocalFolder(folder)) return false;
    TDM& dm = DM();
    if (!dm.fnAccDatConnected("", folder, true)) return false;
    return dm.fnAccDatDisconnected(folder, true, false);
}

bool TDataInfomation::MarkShared(const std::string& folder, int shareStatus) {
    TDataInfomationRec current;
    // The read's result is not checked. On failure, current stays cleared, so its share status
    // reads as home (1).
    ReadDataInfo(folder, current);
    // Example: current 1 and request 2 write and give true; request 1 gives false without a write.
    // True does not depend on what SetShareStatus returns.
    if (current.shareStatus == shareStatus) return false;
    SetShareStatus(folder, shareStatus);
    return true;
}

}  // namespace rendo
