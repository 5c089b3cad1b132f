#include "datalist/DataListRepair.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "datalist/SharedAreas.h"
#include "db/DataInfomation.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {

using namespace datalist;

namespace {

bool HasUserDatabase(const std::string& folder, ConnectionMode mode) {
    if (IsBlankText(folder)) return false;
    const std::string file = JoinPath(folder, ProductInfo().dataFile);
    if (mode != ConnectionMode::StandAlone) return DM().FileExistsAt(file, mode);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool Write(TDataSentakuListCtl& list, const TDataListRec& row) {
    return row.GASSAN == kGassanChild ? list.UpdateDataListChildRecord(row, true, true)
                                      : list.UpdateDataListRecord(row, true, true);
}

// The server's list follows a shared row this operator holds; what fails
// there is said by the write itself and does not stop the repair.
void FollowOnServer(TDataSentakuListCtl& list, const TDataListRec& row) {
    if (row.NETDRIVE == 1 && row.KYOYULOCK == 1) (void)UpdateServerEntry(list, row);
}

RowRepair Written(TDataSentakuListCtl& list, const TDataListRec& row, RowRepair done) {
    if (!Write(list, row)) return RowRepair::Failed;
    FollowOnServer(list, row);
    return done;
}

// The books are renewed into the information file (stand-alone), with the
// update lock they hold; then the file fills the row. Damaged: the books
// could not be read because they are broken.
enum class Reread { Read, Unread, Damaged };

Reread ReadFromBooks(ConnectionMode mode, const std::string& folder, TDataInfomationRec& rec) {
    TDataInfomation info;
    info.connectionMode = mode;
    if (mode == ConnectionMode::StandAlone) {
        ClearDamageReported();
        bool renewed = false;
        try {
            renewed = info.RefreshIniFile(folder, kDataInfoSection);
        } catch (const EFbError& e) {
            // Books of an older make lack what is read: the file stays.
            ReportDbError(e, "TDataSentakuBox.DataListRefresh",
                          "データリストの更新に失敗しました。", true);
        }
        if (!renewed && DamageReported()) return Reread::Damaged;
        if (renewed) {
            const int updateLock = info.rec.updateLock;
            TDataInfomationRec file;
            if (info.ReadDataInfo(folder, file) && file.updateLock != updateLock) {
                file.updateLock = updateLock;
                info.WriteIniFile(folder, kDataStsSection, file);
            }
        }
    }
    if (!info.ReadDataInfo(folder, rec)) return Reread::Unread;
    if (rec.status == kDataStatusDamaged) return Reread::Damaged;
    return Reread::Read;
}

RowRepair MarkDamaged(TDataSentakuListCtl& list, TDataListRec& row) {
    row.DATA_STATUS = 1;
    return Written(list, row, RowRepair::Damaged);
}

// A member that holds a user database its information cannot be read from.
// The row takes its facts from its books (read into info); when they could
// not be read, what became of the row instead.
std::optional<RowRepair> RereadRow(TDataSentakuListCtl& list, TDataListRec& row,
                                   ConnectionMode mode, TDataInfomationRec& info) {
    switch (ReadFromBooks(mode, row.DataFolder, info)) {
        case Reread::Damaged:
            return MarkDamaged(list, row);
        case Reread::Unread:
            return RowRepair::Kept;
        case Reread::Read:
            break;
    }
    list.SetFromDataInfo(info, row);
    return std::nullopt;
}

TDataListRec DamagedMember(const TDataSentakuRec& parent) {
    TDataListRec child;
    child.ENTTEXT = Utf8ToSjis("破損データ");
    child.SHOUGOU = parent.SHOUGOU;
    child.NENDO = parent.NENDO;
    child.KISHU = parent.KISHU;
    child.KIMATU = parent.KIMATU;
    child.PeriodText = parent.PeriodText;
    child.VER_MAJOR = parent.VER_MAJOR;
    child.VER_MINOR1 = parent.VER_MINOR1;
    child.VER_MINOR2 = parent.VER_MINOR2;
    child.VER_TEXT = parent.VER_TEXT;
    child.DATA_STATUS = 1;
    return child;
}

// The members of a merged data set, as its folder holds them now.
bool RebuildMembers(TDataSentakuListCtl& list, TDataSentakuRec& parent) {
    if (!list.DeleteDataListChildRecord(parent, true)) return false;
    parent.Children.clear();
    std::vector<std::string> folders = list.ListSubFolders(parent.DataFolder, false);
    std::sort(folders.begin(), folders.end());
    int rowNo = 0;
    bool written = true;
    for (const std::string& folder : folders) {
        if (!HasUserDatabase(folder, ConnectionMode::StandAlone)) continue;
        TDataInfomationRec info;
        const bool read = ReadFromBooks(ConnectionMode::StandAlone, folder, info) == Reread::Read &&
                          info.status != kDataStatusUnreadable;
        TDataListRec child = read ? TDataListRec{} : DamagedMember(parent);
        child.REC = parent.REC;
        child.ROWNO = ++rowNo;
        child.GROUPID = parent.GROUPID;
        child.NETDRIVE = parent.NETDRIVE;
        child.KYOYULOCK = parent.KYOYULOCK;
        child.UPDATE_LOCK = parent.UPDATE_LOCK;
        // A shared member is listed under its place on the server.
        child.PASNAME = parent.NETDRIVE == 1
                            ? JoinPath(parent.PASNAME, ExtractFileName(ExcludeDelimiter(folder)))
                            : folder;
        child.GASSAN = kGassanChild;
        if (read) {
            list.SetFromDataInfo(info, child);
            child.KYOYULOCK = parent.KYOYULOCK;
            child.UPDATE_LOCK = parent.UPDATE_LOCK;
        } else {
            child.DataFolder = folder;
        }
        if (!list.UpdateDataListChildRecord(child, true, true)) written = false;
        FollowOnServer(list, child);
        parent.Children.push_back(child);
    }
    parent.ChildCount = static_cast<int>(parent.Children.size());
    TDataSentakuListCtl::NumberChildNames(parent);
    return written;
}

// Where the data folder should be cannot be reached now (a share not
// mounted): nothing says its data set is gone.
bool PlaceUnreachable(const std::string& folder) {
    std::error_code ec;
    const std::string parent = ExtractFolder(ExcludeDelimiter(folder));
    return !parent.empty() && !std::filesystem::is_directory(parent, ec);
}

// The data set is gone: the slot is blank again, without members.
RowRepair Blank(TDataSentakuListCtl& list, TDataSentakuRec& row) {
    const ConnectionMode mode = list.connectionMode;
    if (mode == ConnectionMode::StandAlone && PlaceUnreachable(row.DataFolder))
        return RowRepair::Kept;
    // What a removed data set left beside it says nothing any more.
    if (mode == ConnectionMode::StandAlone && row.NETDRIVE == 0) {
        std::error_code ec;
        std::filesystem::remove(DataInfoFilePath(row.DataFolder), ec);
    }
    if (IsBlankText(row.ENTTEXT) && row.Children.empty()) return RowRepair::Kept;
    if (mode == ConnectionMode::StandAlone && !row.Children.empty() &&
        !list.DeleteDataListChildRecord(row, true))
        return RowRepair::Failed;
    const int rec = row.REC;
    const int netdrive = row.NETDRIVE;
    const std::string path = row.PASNAME;
    list.ClearDataListRecord(row, path);
    row.REC = rec;
    row.Children.clear();
    row.ChildCount = 0;
    // A server area stays listed as an empty area.
    if (mode != ConnectionMode::StandAlone && netdrive == 1) {
        row.NETDRIVE = 1;
        row.KYOYULOCK = 1;
        row.ENTTEXT = EmptyAreaName();
        row.ListName = row.ENTTEXT;
    }
    return Written(list, row, RowRepair::Blanked);
}

}  // namespace

RowRepair RepairListRow(TDataSentakuListCtl& list, TDataSentakuRec& row) {
    // A damaged row stays as it is until somebody mends the data set.
    if (row.DATA_STATUS == 1) return RowRepair::Kept;
    if (IsBlankText(row.PASNAME)) return RowRepair::Kept;
    const ConnectionMode mode = list.connectionMode;
    if (!HasUserDatabase(row.DataFolder, mode)) {
        // A shared data set not fetched lives on the server alone.
        if (mode == ConnectionMode::StandAlone && row.NETDRIVE != 0) return RowRepair::Kept;
        return Blank(list, row);
    }
    TDataInfomationRec info;
    if (const auto notRead = RereadRow(list, row, mode, info)) return *notRead;
    if (mode == ConnectionMode::StandAlone &&
        (info.mergedKind == 0 || IsMergedParent(info.mergedKind)))
        row.GASSAN = static_cast<std::uint8_t>(info.mergedKind);
    if (!Write(list, row)) return RowRepair::Failed;
    FollowOnServer(list, row);
    if (mode == ConnectionMode::StandAlone &&
        (IsMergedParent(row.GASSAN) || !row.Children.empty()) && !RebuildMembers(list, row))
        return RowRepair::Failed;
    return RowRepair::Refreshed;
}

RowRepair RepairMemberRow(TDataSentakuListCtl& list, TDataSentakuRec& parent, int child) {
    if (child < 0 || child >= static_cast<int>(parent.Children.size())) return RowRepair::Kept;
    TDataListRec& row = parent.Children[static_cast<std::size_t>(child)];
    if (row.DATA_STATUS == 1) return RowRepair::Kept;
    const ConnectionMode mode = list.connectionMode;
    if (!HasUserDatabase(row.DataFolder, mode)) {
        if (mode != ConnectionMode::StandAlone || row.NETDRIVE != 0) return RowRepair::Kept;
        if (!list.DeleteDataListChildRecord(row, true)) return RowRepair::Failed;
        TDataSentakuListCtl::RemoveChild(parent, child);
        return RowRepair::Blanked;
    }
    TDataInfomationRec info;
    if (const auto notRead = RereadRow(list, row, mode, info)) return *notRead;
    return Written(list, row, RowRepair::Refreshed);
}

}  // namespace rendo
