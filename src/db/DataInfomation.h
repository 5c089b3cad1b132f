// The data information of a data set: its state and summary, read from the
// information file beside its user database (stand-alone) or from the system
// database's data list and the user database (client/server), and the
// transfers of a data set between a shared server folder and a local one.
//
// Folders are data folder paths; texts in records are Shift_JIS bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DataInfomationFile.h"
#include "db/DataInfomationRec.h"
#include "env/ConnectionMode.h"

namespace rendo {

// One product version the data version can be named after: "major.minor1".
struct TProductVersion {
    std::string version;
    std::string name;  // Shift_JIS bytes
};

class TDataInfomation {
public:
    // Builds the product-version list (built-ins, numbered editions and the
    // editions registered on this computer).
    TDataInfomation();

    // Set by the user to AppEnvironment().connectionMode; stand-alone until then.
    ConnectionMode connectionMode = ConnectionMode::StandAlone;
    // The record last written.
    TDataInfomationRec rec;
    // Why the last write of the information file failed.
    FileWriteError writeError;

    static void ClearRec(TDataInfomationRec& r) { r = TDataInfomationRec{}; }

    // From the open user database (opened for the call when closed). A
    // dynamic-SQL error (a column missing in an old data set) is thrown to
    // the caller; others are reported and give false.
    bool GetDataInfoRec(TDataInfomationRec& r);
    // Opens the folder's user database, fills r, closes it.
    bool GetDataInfoRecOf(const std::string& folder, TDataInfomationRec& r);

    bool ReadIniFile(const std::string& host, const std::string& folder, TDataInfomationRec& r);
    bool ReadDataInfo(const std::string& folder, TDataInfomationRec& r);

    // Stand-alone only (true without doing anything in other modes). An
    // empty section writes both. False when the file could not be written;
    // writeError then says why.
    bool WriteIniFile(const std::string& folder, const std::string& section,
                      const TDataInfomationRec& r);
    bool SetDataStatus(const std::string& folder, int status);
    bool SetShareStatus(const std::string& folder, int shareStatus);
    bool RefreshIniFile(const std::string& folder, const std::string& section);

    // Writes the list name and the update lock into the data set's ACCDEF1.
    void UpdateDataInfomation(const std::string& host, const std::string& folder,
                              const TDataInfomationRec& r);

    // Whether the logged-on operator may use every facility of the data set.
    bool IsUseData(const std::string& folder);

    // 1 copied and taken out, 0 nothing done, -1 refused.
    int GetSharedData(const std::string& serverFolder, const std::string& localFolder, bool quiet);
    // 1 stored, 0 not.
    int SendSharedData(const std::string& serverFolder, const std::string& localFolder, bool quiet);
    // True when the share status changed.
    bool MarkShared(const std::string& folder, int shareStatus);

    std::string VersionName(int major, int minor1) const;
    const std::vector<TProductVersion>& productVersions() const { return versions_; }

private:
    bool ReadServerInfo(const std::string& host, const std::string& folder, TDataInfomationRec& r);
    bool ExamineUserDatabase(const std::string& host, const std::string& folder,
                             TDataInfomationRec& r);

    std::vector<TProductVersion> versions_;
};

// The product versions built into the accounting product; empty until the
// product information supplies them. Not used in the partner edition.
std::vector<TProductVersion>& BuiltInProductVersions();

// Builds the list: built-ins (unless partner), "%d版" (n + 8) for n from 4 up
// to the highest major among the registered editions, then the registered
// editions; a version is listed once.
std::vector<TProductVersion> BuildProductVersionList(
    const std::vector<TProductVersion>& builtIns, const std::vector<TProductVersion>& registered);

// The editions registered under the product's registry key.
std::vector<TProductVersion> RegisteredProductVersions();

}  // namespace rendo
