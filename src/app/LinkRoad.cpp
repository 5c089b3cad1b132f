#include "app/LinkRoad.h"

#include "app/DataSetFacts.h"
#include "app/LinkTarget.h"
#include "app/LinkableData.h"
#include "app/LogonSession.h"
#include "app/StartupController.h"
#include "controls/BusyWork.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "datalist/DataListUpdate.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSelection.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/SharedDataRoad.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationRecording.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbWatchdog.h"
#include "db/LoadGengo.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "export/ComDataExport.h"
#include "platform/Path.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

void Warn(const std::string& text) {
    ShowMessage(text, MsgType::Warning, Btn::Ok);
}

bool AutoShare() {
    return SysSettings().bits.autoSendSharedData != 0;
}

// The conditions the wizard's selection fixes, checked again for a folder
// that did not come through the selection (the batch program's --data).
bool Selectable(const std::string& folder) {
    TDataInfomation info;
    info.connectionMode = AppEnvironment().connectionMode;
    TDataInfomationRec rec;
    info.ReadDataInfo(folder, rec);
    if (IsLinkable(rec.dataKind, rec.versionMajor)) return true;
    if (!IsLinkableKind(rec.dataKind)) {
        ShowMessage("法人・医療法人以外のデータは連動できません。\r" + folder, MsgType::Error,
                    Btn::Ok);
    } else {
        ShowMessage(
            "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:8.0.0"
            "以降のデータを選択して下さい。\r" +
                folder,
            MsgType::Error, Btn::Ok);
    }
    return false;
}

}  // namespace

TLinkRoad::TLinkRoad(std::string programFilePath)
    : app_(std::make_unique<StartupController>(std::move(programFilePath))) {
    ClearStateWriteFailed();
}

TLinkRoad::~TLinkRoad() = default;

bool TLinkRoad::Start(const std::vector<std::string>& args) {
    return app_->AcquireInstance() && app_->CreateState(args) && Started();
}

bool TLinkRoad::Start(const TCommandLine& cmd) {
    return app_->AcquireInstance() && app_->CreateStateFrom(cmd) && Started();
}

// The environment, and the data module's hooks that record a data set's use
// and keep its list row up to date.
bool TLinkRoad::Started() {
    if (!app_->InitEnvironment()) return false;
    TDM& dm = DM();
    InstallDataUseRecording(dm);
    InstallDataListUpdate(dm);
    return true;
}

bool TLinkRoad::AfterLogon() {
    loggedOn_ = true;
    if (!fnGetSysDef()) {
        DeleteLogonInfo();
        loggedOn_ = false;
        return false;
    }
    folder_ = AppEnvironment().dataFolder;
    LoadGengo();
    return true;
}

TComDataExport& TLinkRoad::exporter() {
    return *app_->exporter();
}

bool TLinkRoad::parentMode() const {
    return app_->commandLine().parentMode;
}

const std::string& TLinkRoad::documentsFolder() const {
    return app_->documentsFolder();
}

TDataSentakuListCtl& TLinkRoad::List() {
    if (!list_) {
        list_ = std::make_unique<TDataSentakuListCtl>();
        list_->connectionMode = AppEnvironment().connectionMode;
    }
    return *list_;
}

void TLinkRoad::SetFolder(const std::string& folder) {
    folder_ = folder;
    AppEnvironment().dataFolder = folder;
}

void TLinkRoad::GiveUpDataSet() {
    if (open_) {
        CloseDataSet(folder_);
        open_ = false;
    }
    StoreSharedData(List());
}

SelectionOutcome TLinkRoad::SelectData() {
    return SelectData(OpenDataSelection);
}

SelectionOutcome TLinkRoad::SelectData(const SelectionOpener& openSelection) {
    if (open_) GiveUpDataSet();
    const std::string previous = folder_;
    // The program has been told to end: nothing more is opened.
    if (DbTerminating()) return SelectionOutcome::NotSelected;
    for (;;) {
        // The selection shows the data set of the run as the current one.
        SetFolder(folder_);
        const std::optional<std::string> choice = openSelection(LinkableSelectionParams());
        // Told meanwhile that the program ends: nothing is opened any more.
        if (DbTerminating()) return SelectionOutcome::NotSelected;
        const bool chosen = choice.has_value();
        // Cancelled: the data set of before the selection, also after a
        // refused choice.
        SetFolder(chosen ? *choice : previous);
        if (TrimWide(folder_).empty()) {
            chosen_ = false;
            return SelectionOutcome::NotSelected;
        }
        // The data set in the folder is opened whatever the selection
        // answered: after a cancel the previous one is open again.
        TSharePath share;
        if (!List().ConvLocalPathToSharePath(folder_, share)) {
            const int answer = ShowMessage(
                "共有データパスの変換に失敗しました。\rデータ選択画面を開き、選択しなおしますか？"
                "\r",
                MsgType::Confirmation, Btn::Ok | Btn::Cancel);
            if (answer == mrOk) {
                SetFolder(previous);
                continue;
            }
            SetFolder({});
            chosen_ = false;
            return SelectionOutcome::NotSelected;
        }
        if (FetchSharedData(List(), AutoShare()) != SharedFetch::Ready) {
            SetFolder(previous);
            continue;
        }
        chosen_ = true;
        const SelectionOutcome opened = OpenSelected();
        if (opened == SelectionOutcome::Accepted)
            return chosen ? SelectionOutcome::Accepted : SelectionOutcome::NotSelected;
        if (TrimWide(folder_).empty()) return SelectionOutcome::NotSelected;
    }
}

DataSetOpen TLinkRoad::OpenChosen() {
    return OpenDataSet(folder_, &open_, &company_);
}

// Opens the data set of the folder with the connecting progress window. Not
// accepted: the data set was given back; when the operator gave the
// selection up, the folder is empty.
SelectionOutcome TLinkRoad::OpenSelected() {
    DataSetOpen r;
    {
        ProgressScope progress("接続中", "会計データに接続中です…");
        RunBusy([this, &r] { r = OpenChosen(); });
    }
    if (r == DataSetOpen::Accepted) return SelectionOutcome::Accepted;
    // The data set goes back to its server before it is let go of.
    StoreSharedData(List());
    if (r == DataSetOpen::GiveUp) {
        SetFolder({});
        chosen_ = false;
    }
    return SelectionOutcome::NotSelected;
}

SelectionOutcome TLinkRoad::OpenFolder(const std::string& folder) {
    if (DbTerminating()) return SelectionOutcome::NotSelected;
    switch (CheckDataPath(folder)) {
        case PathCheck::Usable:
            break;
        case PathCheck::Gone:
        case PathCheck::Blank:
            ShowMessage("このフォルダには財務データがありません。\r" + folder, MsgType::Error,
                        Btn::Ok);
            return SelectionOutcome::NotSelected;
        case PathCheck::Damaged:
            ShowMessage("データ検証の結果、このデータは破損している恐れがあります。\r" + folder,
                        MsgType::Error, Btn::Ok);
            return SelectionOutcome::NotSelected;
        case PathCheck::Refused:
            return SelectionOutcome::NotSelected;
    }
    if (!Selectable(folder)) return SelectionOutcome::NotSelected;
    SetFolder(folder);
    chosen_ = true;
    const SharedFetch fetched = FetchSharedData(List(), AutoShare());
    if (fetched != SharedFetch::Ready) {
        if (fetched == SharedFetch::Refused)
            ShowMessage("共有データの取得ができませんでした。\r" + folder, MsgType::Error, Btn::Ok);
        return SelectionOutcome::NotSelected;
    }
    const DataSetOpen opened = OpenChosen();
    return opened == DataSetOpen::Accepted && !DbTerminating() ? SelectionOutcome::Accepted
                                                               : SelectionOutcome::NotSelected;
}

std::vector<std::string> TLinkRoad::DataInfoLines() const {
    if (!open_) return {};
    return DataSetFacts(company_);
}

PageMove TLinkRoad::LeaveDataPage() {
    if (!open_ || TrimWide(folder_).empty()) {
        Warn(
            "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さ"
            "い。");
        return PageMove::Stay;
    }
    // What was computed for another data set is gone with it.
    preview_ = LinkPreview{};
    exporter().DropFigures();
    period_ = TakeSelection(exporter(), company_, folder_);
    // A company without a default tax setting leaves the operator's choice.
    if (const std::optional<TaxMode> preset = TaxModeOfNumber(company_.TAXDEFUH))
        taxMode_ = *preset;
    return PageMove::Next;
}

EndSlotCheck TLinkRoad::SetEndCell(int cell) {
    if (!period_.MayEndAt(cell)) return EndSlotCheck::OutOfRange;
    period_.endCell = cell;
    return EndSlotCheck::Accepted;
}

PageMove TLinkRoad::LeavePeriodPage() {
    if (parentMode()) MakeSummary(std::string());
    return PageMove::Next;
}

bool TLinkRoad::CheckFileField(const std::string& fieldText) {
    // Blank also in the full-width space of either code (the field and a
    // command line give UTF-8).
    if (BlankPath(fieldText) || ExtractFileName(TrimWide(fieldText)).empty()) {
        Warn("中間ﾌｧｲﾙが指定されていません。\r" + fileAdvice_ + "\r");
        return false;
    }
    return true;
}

PageMove TLinkRoad::LeaveFilePage(const std::string& fieldText) {
    if (!CheckFileField(fieldText)) return PageMove::Stay;
    MakeSummary(fieldText);
    // Refused here already, so that the operator can correct the name.
    const PageCheckScope check;
    if (!AcceptLinkTarget(exporter().linkFilePath)) return PageMove::Stay;
    return PageMove::Next;
}

void TLinkRoad::MakeSummary(const std::string& linkFilePath) {
    ApplyChoices(exporter(), period_, taxMode_, parentMode(), linkFilePath, documentsFolder());
    summary_ = SummaryLines(exporter(), parentMode());
}

bool TLinkRoad::MakePreview() {
    // After a lost connection that could not be made again nothing more is
    // read from the books.
    if (DbTerminating()) {
        preview_ = LinkPreview{};
        return false;
    }
    ProgressScope progress("集計中", "科目の残高を集計しています…");
    RunBusy([this] { preview_ = MakeLinkPreview(exporter()); });
    return preview_.ready();
}

bool TLinkRoad::ConfirmFinish() {
    return ConfirmLinkWrite(preview_);
}

ExportResult TLinkRoad::Finish() {
    finished_ = true;
    ExportResult r = ExportResult::Failed;
    // After a lost connection that could not be made again the program was
    // told it ends: no link file is written any more.
    if (DbTerminating()) {
        outcome_ = RunOutcome::Failed;
        return r;
    }
    {
        ProgressScope progress("連動データの作成中", "連動データの作成中です…");
        RunBusy([this, &r] { r = RunExport(exporter(), &written_); });
    }
    if (r == ExportResult::Created) {
        created_ = true;
        outcome_ = RunOutcome::Created;
    } else {
        ShowMessage(kLinkFileFailed, MsgType::Error, Btn::Ok);
        outcome_ = RunOutcome::Failed;
    }
    return r;
}

RunOutcome TLinkRoad::Close() {
    if (closed_) return outcome_;
    closed_ = true;
    // A server that stopped answering holds the end of the run no longer
    // than this.
    const FbClosingScope closingLimit;
    // The program was told it ends: the run failed, whatever it got to,
    // unless it was being cancelled, which cut the connection itself.
    if (DbTerminating() && !created_ && outcome_ != RunOutcome::Cancelled)
        outcome_ = RunOutcome::Failed;
    const bool wasOpen = open_;
    if (open_) {
        CloseDataSet(folder_);
        open_ = false;
    }
    // Written here rather than when the exporter goes, so that a failed
    // write still fails this run.
    if (app_->exporter()) app_->exporter()->SaveMemoryFile();
    // The errors of a cancelled run are those of its being cut short.
    if (wasOpen && !RunStandsAfterClose(exporter(), created_, &written_) &&
        outcome_ != RunOutcome::Cancelled)
        outcome_ = RunOutcome::Failed;
    if (StateWriteFailed()) outcome_ = RunOutcome::Failed;
    if (outcome_ == RunOutcome::Created && created_ && !parentMode())
        ShowMessage("中間ファイルが作成されました。\r" + exporter().linkFilePath,
                    MsgType::Information, Btn::Ok);
    if (outcome_ == RunOutcome::Failed && loggedOn_) CheckDamageAfterFailure(folder_);
    if (chosen_ && loggedOn_) {
        // Gives NotStored without storing for a damaged data set.
        StoreSharedData(List());
        chosen_ = false;
    }
    if (loggedOn_) {
        // The program ends here: a lost server is not reconnected for the
        // logoff (its row is renewed by the operator's next logon).
        DeleteLogonInfo(false);
        loggedOn_ = false;
    }
    TDM& dm = DM();
    try {
        dm.IBDatabaseDEF.Close();
    } catch (...) {
        dm.IBDatabaseDEF.ForceClose();
    }
    if (StateWriteFailed()) outcome_ = RunOutcome::Failed;
    app_->Finish(static_cast<int>(outcome_));
    return outcome_;
}

}  // namespace rendo
