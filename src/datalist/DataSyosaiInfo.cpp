/*
 * Models a data set's details dialog. Open copies the caller's parameters, reads the folder's data
 * information into rec_, and works out three flags: name read-only, clear offered and rebuild
 * offered. The text getters format rec_ for display, using 設定なし for absent values and "-" while
 * the record is locked. They read rec_ and the flags, so Open must run first. Ok checks the
 * entered list name and fills results_. Rebuild runs RebuildDataSet and, on success, opens again
 * while keeping results_.
 */
#include "datalist/DataSyosaiInfo.h"

#include <cstdio>

#include "controls/DateTexts.h"
#include "controls/Message.h"
#include "datalist/DataListKensaku.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuListInternal.h"
#include "datalist/DataStatusClear.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

// Byte limit of the Shift_JIS list name stored in the data set.
constexpr int kListNameBytes = 40;
constexpr const char* kLockedValue = "-";

// Output longer than the 64-byte buffer is cut short by snprintf.
std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The first kind whose data kind and code type both match wins; an empty string is returned when
// none matches.
std::string DataKindName(DataKind dataKind, int codeType) {
    for (const KensakuKind& k : KensakuKinds())
        if (k.dataKind == dataKind && k.codeType == codeType) return k.name;
    return {};
}

void TDataSyosaiInfo::Open(const SyosaiParams& params) {
    params_ = params;
    rec_ = TDataInfomationRec{};
    results_ = SyosaiResults{};
    const ConnectionMode mode = AppEnvironment().connectionMode;
    TDataInfomation info;
    info.connectionMode = mode;
    read_ = !datalist::IsBlankText(params.folder) &&
            DM().FileExistsAt(DataFilePath(params.folder), mode) &&
            info.ReadDataInfo(params.folder, rec_);
    // A read that failed partway is wiped, so no fields from it remain.
    if (!read_) rec_ = TDataInfomationRec{};

    const bool named = !params.row.SHOUGOU.empty();
    // The name stays fixed when the caller asks for that, when the state is unreadable or locked,
    // or when the row has no SHOUGOU.
    nameReadOnly_ =
        params.nameReadOnly || rec_.status == kDataStatusUnreadable || Locked() || !named;
    clearOffered_ = read_ && MayClearDataStatus(rec_);
    const TDataListRec& row = params.row;
    // Outside the shared list, the rebuild is offered only when NETDRIVE and KYOYULOCK agree. For
    // example, 0/0 and 1/1 are offered, but NETDRIVE 1 with KYOYULOCK 0 is not.
    if (params.fromSharedList)
        rebuildOffered_ = named && rec_.shareStatus == kShareStatusHome;
    else
        rebuildOffered_ = named && ((row.NETDRIVE == 0 && row.KYOYULOCK == 0) ||
                                    (row.NETDRIVE == 1 && row.KYOYULOCK == 1));
}

std::string TDataSyosaiInfo::Value(const std::string& utf8) const {
    return utf8.empty() ? kSyosaiNotSet : utf8;
}

std::string TDataSyosaiInfo::StatusText() const {
    return rendo::StatusText(rec_.status);
}

std::string TDataSyosaiInfo::FolderText() const {
    const std::string& path = params_.folder;
    const std::string& root = AppEnvironment().dataRootFolder;
    // The data root is named after the product, whatever case the path has.
    const std::size_t at = root.empty() ? std::string::npos
                                        : datalist::UpperSjis(path).find(datalist::UpperSjis(root));
    if (at == std::string::npos) return PathText(path);
    return PathText(path.substr(0, at)) + "[" + SjisToUtf8(ProductInfo().appTitle) + "のデータ]" +
           PathText(path.substr(at + root.size()));
}

std::string TDataSyosaiInfo::FolderHint() const {
    return PathText(params_.folder) + "|データの場所です。\r\n\r\n[" +
           SjisToUtf8(ProductInfo().appTitle) + "のデータ]は、\"" +
           PathText(AppEnvironment().dataRootFolder) + "\"です。";
}

bool TDataSyosaiInfo::RestrictionNoticeShown() const {
    // The notice appears only when the setting is exactly 1.
    return SysSettings().dataRestrictionOff == 1;
}

std::string TDataSyosaiInfo::Code() const {
    return Value(SjisToUtf8(rec_.code));
}

std::string TDataSyosaiInfo::Kind() const {
    return Value(DataKindName(rec_.dataKind, rec_.codeKind));
}

std::string TDataSyosaiInfo::Shougou() const {
    return Value(SjisToUtf8(rec_.tradeName));
}

std::string TDataSyosaiInfo::Kana() const {
    if (Locked()) return kLockedValue;
    return Value(SjisToUtf8(rec_.kana));
}

std::string TDataSyosaiInfo::ListName() const {
    return SjisToUtf8(params_.listName.empty() ? rec_.tradeName : params_.listName);
}

std::string TDataSyosaiInfo::Nendo() const {
    // For example, a fiscalYear of 3 gives "3期"; zero or a negative value gives 設定なし.
    return rec_.fiscalYear > 0 ? Format("%d期", rec_.fiscalYear) : kSyosaiNotSet;
}

std::string TDataSyosaiInfo::Period() const {
    // Both dates must be present and must parse; otherwise 設定なし is shown.
    if (rec_.yearStart.empty() || rec_.yearEnd.empty()) return kSyosaiNotSet;
    const std::optional<Date> start = ParseSlashDate(rec_.yearStart);
    const std::optional<Date> end = ParseSlashDate(rec_.yearEnd);
    if (!start || !end) return kSyosaiNotSet;
    return FormatPeriod(*start, *end);
}

std::string TDataSyosaiInfo::Tanto() const {
    return rec_.personInCharge != 0 ? std::to_string(rec_.personInCharge) : kSyosaiNotSet;
}

std::string TDataSyosaiInfo::Bumon() const {
    if (Locked()) return kLockedValue;
    // departmentUse 1 covers profit-and-loss accounts only and 2 covers all accounts. For example,
    // 1 with a count of 5 gives "損益のみに5部門設定"; any other value shows 設定なし.
    if (rec_.departmentUse == 1) return Format("損益のみに%d部門設定", rec_.departmentCount);
    if (rec_.departmentUse == 2) return Format("全科目に%d部門設定", rec_.departmentCount);
    return kSyosaiNotSet;
}

std::string TDataSyosaiInfo::Siten() const {
    if (Locked()) return kLockedValue;
    if (rec_.branchUse == 1) return Format("%d支店設定", rec_.branchCount);
    return kSyosaiNotSet;
}

std::string TDataSyosaiInfo::Siwake() const {
    // A locked record keeps the unit and shows "-件".
    if (Locked()) return "-件";
    // An unread record shows 設定なし rather than "0件".
    if (!read_) return kSyosaiNotSet;
    return Format("%d件", rec_.journalCount);
}

std::string TDataSyosaiInfo::NameHint() const {
    if (nameReadOnly_)
        return "ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名です。|「データ選択」画面におけるﾃﾞｰﾀの表示名です。"
               "\r\n決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀﾌﾞで変更しま"
               "す"
               "。";
    return "ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更できます。|「データ選択」画面におけるﾃﾞｰﾀの表示名"
           "を変更できます。\r\n決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀ"
           "ﾌﾞ"
           "で変更します。";
}

bool TDataSyosaiInfo::OkShown() const {
    // Unreadable and damaged data never get OK. Otherwise OK is hidden only when the name is fixed
    // and no clear is offered.
    if (rec_.status == kDataStatusUnreadable || rec_.status == kDataStatusDamaged) return false;
    return !(nameReadOnly_ && !clearOffered_);
}

std::string TDataSyosaiInfo::RebuildKeyText(bool composing) const {
    // The caption is blank when no rebuild is offered, or while the name field is composing.
    return rebuildOffered_ && !composing ? kSyosaiRebuildKey : "";
}

SyosaiOkAnswer TDataSyosaiInfo::Ok(const std::string& nameUtf8, bool clearChecked,
                                   bool lockChecked) {
    SyosaiOkAnswer answer;
    // What the data set itself will hold: at most 40 bytes, trimmed.
    const std::string name = TrimWide(LeftFit(Utf8ToSjis(nameUtf8), kListNameBytes));
    // An empty name keeps the dialog open and leaves results_ untouched. Only a confirmed OK puts
    // the company name into the name field.
    if (name.empty()) {
        if (ShowMessage("データリスト名が入力されていません。会社名を設定しますか？",
                        MsgType::Confirmation, Btn::Ok | Btn::Cancel) == mrOk)
            answer.nameField = SjisToUtf8(rec_.tradeName);
        return answer;
    }
    results_.listName = name;
    // A checked box counts only when the clear was offered.
    results_.clearStatus = clearOffered_ && clearChecked;
    results_.updateLock = lockChecked ? 1 : 0;
    answer.close = true;
    return answer;
}

RebuildResult TDataSyosaiInfo::Rebuild(TBackupRestoreWorker::StepHook hook) {
    // Returns Declined without calling RebuildDataSet.
    if (!rebuildOffered_) return RebuildResult::Declined;
    RebuildRequest request;
    request.folder = params_.folder;
    request.fromSharedList = params_.fromSharedList;
    request.status = rec_.status;
    request.listTable = params_.listTable;
    request.rec = params_.row.REC;
    request.dataLock = params_.row.DATALOCK;
    request.stepHook = std::move(hook);
    const RebuildResult result = RebuildDataSet(request);
    if (result == RebuildResult::Rebuilt) {
        // Open resets results_, so they are saved first and put back, with rebuilt added.
        const SyosaiResults kept = results_;
        Open(params_);
        results_ = kept;
        results_.rebuilt = true;
    }
    return result;
}

}  // namespace rendo
