#include "db/DataInfomationRecording.h"

#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"

namespace rendo {

void RecordDataUse(const std::string& folder, int status) {
    const auto& env = AppEnvironment();
    TDataInfomation info;
    info.connectionMode = env.connectionMode;
    TDataInfomationRec current;
    LoadDataInfoFile(DataInfoFilePath(folder), current);

    TDataInfomationRec r;
    if (!info.GetDataInfoRec(r)) {
        // The summary could not be read (already reported): keep the file's
        // own and change the state only.
        info.SetDataStatus(folder, status);
        return;
    }
    r.status = static_cast<std::uint8_t>(status);
    if (status != kDataStatusFree) {
        r.operatorCode = env.operatorCode;
        r.operatorName = env.operatorName;
    }
    r.shareStatus = current.shareStatus;
    r.shareOperatorCode = current.shareOperatorCode;
    r.shareOperatorName = current.shareOperatorName;
    info.WriteIniFile(folder, "", r);
}

void InstallDataUseRecording(TDM& dm) {
    dm.onDataUse = [](const std::string& folder, int status) { RecordDataUse(folder, status); };
}

}  // namespace rendo
