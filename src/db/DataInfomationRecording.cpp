/*
 * Keeps a data set's information file in step with its use. RecordDataUse takes a record from the
 * open user database's summary, stamps the status and operator, carries the share keys over from
 * the file and writes it back. InstallDataUseRecording hooks that function into the data module's
 * onDataUse, so opening and closing the user database trigger it.
 */
#include "db/DataInfomationRecording.h"

#include "controls/FileFailure.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"

namespace rendo {

namespace {

void ReportUnwritten(const std::string& folder, const TDataInfomation& info) {
    ReportStateWriteFailure("データの情報ファイルを書き込めませんでした。",
                            DataInfoFilePath(folder), info.writeError.code, info.writeError.text);
}

}  // namespace

void RecordDataUse(const std::string& folder, int status) {
    const auto& env = AppEnvironment();
    TDataInfomation info;
    info.connectionMode = env.connectionMode;
    TDataInfomationRec current;
    // Read only for its share fields, which are copied into the new record below.
    LoadDataInfoFile(DataInfoFilePath(folder), current);

    TDataInfomationRec r;
    if (!info.GetDataInfoRec(r)) {
        // The summary could not be read (already reported): keep the file's
        // own and change the state only.
        if (!info.SetDataStatus(folder, status)) ReportUnwritten(folder, info);
        return;
    }
    r.status = static_cast<std::uint8_t>(status);
    // On release (status free) the operator fields keep whatever GetDataInfoRec put there.
    if (status != kDataStatusFree) {
        r.operatorCode = env.operatorCode;
        r.operatorName = env.operatorName;
    }
    r.shareStatus = current.shareStatus;
    r.shareOperatorCode = current.shareOperatorCode;
    r.shareOperatorName = current.shareOperatorName;
    if (!info.WriteIniFile(folder, "", r)) ReportUnwritten(folder, info);
}

void InstallDataUseRecording(TDM& dm) {
    dm.onDataUse = [](const std::string& folder, int status) { RecordDataUse(folder, status); };
}

}  // namespace rendo
