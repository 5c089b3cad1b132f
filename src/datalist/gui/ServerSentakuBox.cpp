/*
 * Runs the modal list of shared data areas. ServerSentakuModel is a thin table view over
 * TServerSentakuController's rows, and the box turns clicks, F1 to F12 and Enter into controller
 * calls, then redraws with ShowRows. Load opens the controller on a drive root and fills the drive
 * list, the rows and the auto-refresh box. Each action asks the controller, reloads the model,
 * reselects the controller's current row and recaptions the keys from KeyCaptions. Choosing a row
 * closes with Chosen; Esc first cancels a pending copy and only then closes with Cancelled.
 */
#include "datalist/gui/ServerSentakuBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "controls/Message.h"
#include "controls/gui/FitToScreen.h"
#include "controls/gui/Hint.h"
#include "datalist/gui/DataListKensakuBox.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "datalist/gui/DialogParts.h"
#include "datalist/gui/SharedListPrint.h"
#include "env/ProductInfo.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// Placement code handed to PlaceWindow in FormShow.
constexpr int kPlaceOnScreen = 3;
// Pixel widths, one per ServerColumn; their sum, 40+70+248+80+180+200+90+32 = 940, plus 24 is the
// grid's minimum width, 964.
constexpr int kWidths[kServerColumnCount] = {40, 70, 248, 80, 180, 200, 90, 32};

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

ServerSentakuModel::ServerSentakuModel(TServerSentakuController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {}

// A flat table: a valid parent has no children.
int ServerSentakuModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : controller_.RowCount();
}

int ServerSentakuModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kServerColumnCount;
}

QVariant ServerSentakuModel::data(const QModelIndex& index, int role) const {
    // Rows past the controller's count give an empty value, for a view that has not yet taken a
    // reset.
    if (!index.isValid() || index.row() >= controller_.RowCount()) return {};
    // The share column shows only an icon and a tip, never display text.
    const bool share = index.column() == static_cast<int>(ServerColumn::Share);
    switch (role) {
        case Qt::DisplayRole:
            return share ? QVariant() : Q(controller_.Cells(index.row())[index.column()]);
        case Qt::DecorationRole:
            // Child rows get no icon; a top row shows a network drive when taken out, otherwise a
            // folder.
            if (!share || controller_.IsChild(index.row())) return {};
            return QApplication::style()->standardIcon(
                controller_.TakenOut(index.row()) ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon);
        case Qt::ToolTipRole:
            // The folder cell may be cut in the middle: its tip is whole.
            if (share || index.column() == static_cast<int>(ServerColumn::Folder))
                return Q(controller_.Cells(index.row())[index.column()]);
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == 0 || index.column() == 3)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // Damaged rows are drawn in red; an empty QVariant leaves the style's colour.
            return controller_.Damaged(index.row()) ? QColor(220, 0, 0) : QVariant();
        case Qt::BackgroundRole:
            // Rows alternate by parity: for example, row 3 gives 3 % 2 = 1, light blue, and row 4
            // gives white.
            return index.row() % 2 ? QColor(225, 240, 255) : QColor(Qt::white);
        default:
            return {};
    }
}

QVariant ServerSentakuModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Out-of-range sections give nothing rather than an invalid ServerColumn.
    if (section < 0 || section >= kServerColumnCount) return {};
    return Q(controller_.HeaderText(static_cast<ServerColumn>(section)));
}

void ServerSentakuModel::Reload() {
    // An empty reset makes the views reread everything from the controller, which holds the rows.
    beginResetModel();
    endResetModel();
}

TServerSentakuBox::TServerSentakuBox(QWidget* parent) : TBSDI(parent) {
    setObjectName("ServerSentakuBox");
    setModal(true);
    setWindowTitle(QString::fromUtf8(kServerCaption));
    BuildWindow();
}

TServerSentakuBox::~TServerSentakuBox() = default;

void TServerSentakuBox::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* drivesLabel = new QLabel(QString::fromUtf8("共有ドライブ(&D):"), this);
    top->addWidget(drivesLabel);
    drives_ = new QComboBox(this);
    drives_->setObjectName("drives");
    drives_->setMinimumWidth(260);
    drives_->setFocusPolicy(Qt::TabFocus);
    drivesLabel->setBuddy(drives_);
    // With no drives the index becomes -1, so the controller never gets an index into an empty
    // list.
    connect(drives_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        controller_.ChooseDrive(controller_.Drives().empty() ? -1 : index);
        ShowRows();
    });
    top->addWidget(drives_);
    auto* assign = TabButton(QString::fromUtf8("共有割当(&M)"), this);
    assign->setObjectName("assign");
    connect(assign, &QPushButton::clicked, this, [this] { Assign(); });
    top->addWidget(assign);
    top->addStretch();
    clearSearch_ = TabButton(QString::fromUtf8("検索解除(&C)"), this);
    clearSearch_->setObjectName("clearSearch");
    connect(clearSearch_, &QPushButton::clicked, this, [this] {
        controller_.ClearSearch();
        ShowRows();
    });
    top->addWidget(clearSearch_);
    auto* search = TabButton(QString::fromUtf8("検索(&S)"), this);
    search->setObjectName("search");
    connect(search, &QPushButton::clicked, this, [this] {
        TDataKensakuRec conditions = controller_.SearchConditions();
        // Conditions are applied only when the search dialog returns true; the rows are redrawn
        // either way.
        if (EditSearchConditions(this, conditions)) controller_.ApplySearch(conditions);
        ShowRows();
        grid_->setFocus();
    });
    top->addWidget(search);
    auto* info = TabButton(QString::fromUtf8("情報(&I)"), this);
    info->setObjectName("info");
    connect(info, &QPushButton::clicked, this, [this] { ShowDetails(); });
    top->addWidget(info);
    refresh_ = TabButton(QString::fromUtf8("更新(&R)"), this);
    refresh_->setObjectName("refresh");
    connect(refresh_, &QPushButton::clicked, this, [this] {
        // When Refresh returns false, the rows stay as they are drawn.
        if (controller_.Refresh()) ShowRows();
        grid_->setFocus();
    });
    top->addWidget(refresh_);
    layout->addLayout(top);

    model_ = new ServerSentakuModel(controller_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    grid_->setModel(model_);
    // this is the key filter, so eventFilter below turns Enter on the grid into a selection.
    SetUpListGrid(grid_, this);
    ElideInTheMiddle(grid_, static_cast<int>(ServerColumn::Folder));
    int width = 0;
    for (int w : kWidths) width += w;
    grid_->setMinimumSize(width + 24, 300);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // ClickHeader decides whether the click sorts; the rows are redrawn only when it does.
        if (controller_.ClickHeader(column)) ShowRows();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) SelectCurrent();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The controller's current row follows the grid's; the keys and hint are
                // recaptioned in any case.
                if (current.isValid()) controller_.SetCurrent(current.row());
                UpdateKeys();
            });
    layout->addWidget(grid_, 1);

    autoRefresh_ = new QCheckBox(QString::fromUtf8("データリストを自動更新する(&A)"), this);
    autoRefresh_->setObjectName("autoRefresh");
    autoRefresh_->setFocusPolicy(Qt::TabFocus);
    connect(autoRefresh_, &QCheckBox::toggled, this,
            [this](bool on) { controller_.SetAutoRefresh(on); });
    layout->addWidget(autoRefresh_);

    hint_ = AddHintArea(*this, layout);

    auto* keys = new QHBoxLayout;
    escKey_ = KeyButton(QString::fromUtf8("ESC:ｷｬﾝｾﾙ"), this);
    escKey_->setObjectName("escKey");
    connect(escKey_, &QPushButton::clicked, this, [this] { reject(); });
    keys->addWidget(escKey_);
    const std::vector<QPushButton*> fnKeys = AddFunctionKeys(keys, this, 12);
    // keys_ holds F1 at index 0; fn is captured by value, so each button presses its own number.
    for (int fn = 1; fn <= 12; ++fn) {
        keys_[fn - 1] = fnKeys[fn - 1];
        connect(keys_[fn - 1], &QPushButton::clicked, this, [this, fn] { PressKey(fn); });
    }
    layout->addLayout(keys);
}

void TServerSentakuBox::Load(const std::string& driveRoot) {
    controller_.Open(driveRoot);
    {
        // Signals are blocked so setting the stored state does not call SetAutoRefresh back; the
        // blocker ends with the braces.
        const QSignalBlocker block(autoRefresh_);
        autoRefresh_->setChecked(controller_.AutoRefresh());
    }
    FillDrives();
    ShowRows();
}

void TServerSentakuBox::FillDrives() {
    drives_->clear();
    for (const std::string& text : controller_.DriveTexts()) drives_->addItem(Q(text));
    // A negative drive index is clamped to 0, so a filled combo always shows an entry.
    drives_->setCurrentIndex(std::max(controller_.DriveIndex(), 0));
}

void TServerSentakuBox::ShowRows() {
    model_->Reload();
    // Widths are reapplied after every reset, as showEvent also does.
    for (int c = 0; c < kServerColumnCount; ++c) grid_->setColumnWidth(c, kWidths[c]);
    refresh_->setEnabled(controller_.HasDrive());
    clearSearch_->setEnabled(controller_.SearchInUse());
    const int row = controller_.Current();
    // With no current row, the grid keeps no forced selection, but the keys are still recaptioned.
    if (row >= 0) {
        const QModelIndex index = model_->index(row, 0);
        grid_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    }
    UpdateKeys();
}

void TServerSentakuBox::UpdateKeys() {
    // Twelve captions, F1 first; an empty one disables its key, and PressKey checks the same list.
    const ServerKeyCaptions captions = controller_.KeyCaptions(true);
    for (int i = 0; i < 12; ++i) {
        keys_[i]->setText(Q(captions[i]));
        keys_[i]->setEnabled(!captions[i].empty());
    }
    const std::string hint = controller_.Hint();
    SetHint(grid_, Q(hint));
    // The grid's hint gets the whole text, while the area shows only the part SplitHint returns as
    // area.
    hint_->setText(SplitHint(Q(hint)).area);
}

void TServerSentakuBox::PressKey(int fn) {
    // Refused when the caption is empty, so a keyboard F key obeys the same rule as its disabled
    // button.
    if (controller_.KeyCaptions(true).at(fn - 1).empty()) return;
    // Only F2, F4, F5, F8 and F12 act here; any other captioned key does nothing.
    switch (fn) {
        case 2:
            controller_.CopyOrPaste();
            ShowRows();
            break;
        case 4:
            AddArea();
            break;
        case 5:
            controller_.Delete();
            ShowRows();
            break;
        case 8:
            if (controller_.CheckPrint()) PreviewSharedList(this, controller_.PrintTable());
            break;
        case 12:
            SelectCurrent();
            // Returns instead of breaking: a chosen row closes the box, so the focus is not moved.
            return;
        default:
            return;
    }
    grid_->setFocus();
}

void TServerSentakuBox::SelectCurrent() {
    if (controller_.Select() == ServerSelectResult::Chosen)
        done(static_cast<int>(ServerDialogResult::Chosen));
}

void TServerSentakuBox::AddArea() {
    // Only an Ask answer goes on to the name dialog.
    if (controller_.CheckAddArea() != AreaAddCheck::Ask) return;
    const std::string name = AskAreaName(this, controller_.ProposedAreaName());
    // A cancelled name dialog gives an empty name, which is still passed to AddArea.
    if (controller_.AddArea(name) == AreaAddResult::Added) ShowRows();
    grid_->setFocus();
}

void TServerSentakuBox::Assign() {
    // Mounting needs the administrator; the program only says how.
    ShowMessage(
        "共有フォルダをマウントしてから[更新]を押して下さい。\r"
        "例: /etc/fstab に「//サーバー名/共有名 /mnt/共有名 cifs credentials=/etc/smb-cred,uid=ユ"
        "ーザー名 0 0」を追加し、mount /mnt/共有名 を実行します。\r"
        "マウント先には共有フォルダ「" +
            SjisToUtf8(ProductInfo().shareDir) + "」が必要です。",
        MsgType::Information, Btn::Ok);
    // The controller is reopened on its current drive root, and the drive list and rows are
    // redrawn from it.
    const std::string root = controller_.DriveRoot();
    controller_.Open(root);
    FillDrives();
    ShowRows();
}

void TServerSentakuBox::ShowDetails() {
    SyosaiParams params;
    // BeginDetails fills params; when it returns false, no dialog opens.
    if (!controller_.BeginDetails(params)) return;
    SyosaiResults results;
    // RunDetails has freed the details box before EndDetails gets its result.
    const SyosaiDialogResult result = RunDetails(this, params, results);
    controller_.EndDetails(result, results);
    ShowRows();
    grid_->setFocus();
}

void TServerSentakuBox::reject() {
    // With a copy pending, Esc, キャンセル and the ESC key drop the copy instead; the next press
    // closes.
    if (controller_.CopyPending()) {
        controller_.CancelCopy();
        ShowRows();
        return;
    }
    done(static_cast<int>(ServerDialogResult::Cancelled));
}

void TServerSentakuBox::showEvent(QShowEvent* event) {
    TBSDI::showEvent(event);
    // The header takes default sections again when it is first laid out.
    for (int c = 0; c < kServerColumnCount; ++c) grid_->setColumnWidth(c, kWidths[c]);
    // The grid takes the focus each time the window is shown.
    grid_->setFocus();
}

void TServerSentakuBox::FormShow() {
    FitToScreen(this);
    PlaceWindow(kPlaceOnScreen);
}

void TServerSentakuBox::FormClose() {
    controller_.Close();
}

void TServerSentakuBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Bare F1 to F12 map to 1 to 12: for example, F8 gives Key_F8 − Key_F1 + 1 = 8.
    if (event->modifiers() == Qt::NoModifier && key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        PressKey(key - Qt::Key_F1 + 1);
        return;
    }
    // Enter outside the grid presses the focused button when there is one, and is dropped
    // otherwise instead of going to TBSDI.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        PressFocusedButton(this);
        return;
    }
    TBSDI::keyPressEvent(event);
}

bool TServerSentakuBox::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid is caught before the grid or keyPressEvent sees it, and it selects the
    // current row.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SelectCurrent();
            return true;
        }
    }
    return TBSDI::eventFilter(watched, event);
}

std::string AskAreaName(QWidget* parent, const std::string& proposed) {
    // A dialog on the stack: exec blocks, and its children are deleted with it after the text is
    // read.
    QDialog box(parent);
    box.setWindowTitle(QString::fromUtf8("データの領域追加"));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(
        new QLabel(QString::fromUtf8("新しく作成するフォルダ名を入力して下さい。"), &box));
    auto* field = new QLineEdit(Q(proposed), &box);
    field->setObjectName("areaName");
    // kAreaNameLength caps the folder name.
    field->setMaxLength(kAreaNameLength);
    TBSDI::SetInputMethodOff(field);
    // Refuses the double quote, *, comma, /, :, ;, <, >, ?, backslash and | and every character
    // from U+0080 up.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\"*,/:;<>?\\\\|\\x{0080}-\\x{10FFFF}]*")), field));
    SetHint(
        field,
        QString::fromUtf8(
            "ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。|ﾌｫﾙﾀﾞ名を指定して［OK］すると"
            "ﾃﾞｰﾀ領域が追加されます。"));
    field->selectAll();
    layout->addWidget(field);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName("ok");
    // OK is the default here, so Enter in the field accepts.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), &box);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Cancelling or closing gives an empty string.
    if (box.exec() != QDialog::Accepted) return {};
    return field->text().toStdString();
}

}  // namespace rendo
