/*
 * Shows the data places held by TDataPlaceController in a three-column grid and turns the grid,
 * the 上へ and 下へ buttons and the F2, F3 and F5 keys into controller calls. Each action goes to the
 * controller first. Only when it answers PlaceAction::Saved does the dialog redraw through
 * ShowRows, which rebuilds every row, restores the controller's current row and refreshes the key
 * captions. AskPlaceName is the small modal name box whose answer the new and rename actions hand
 * to the controller, converting between Shift_JIS and the UTF-8 Qt uses. The dialog ends with
 * done(1) from 閉じる or done(2) from キャンセル.
 */
#include "datalist/gui/DataPlaceBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/gui/Hint.h"
#include "datalist/gui/DialogParts.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Place names are stored as Shift_JIS, so they pass through UTF-8 before Qt shows them.
QString FromSjis(const std::string& sjis) {
    return QString::fromStdString(SjisToUtf8(sjis));
}

// The object name lets the button be found by name.
QPushButton* Button(const QString& text, QWidget* parent, const char* name) {
    QPushButton* b = KeyButton(text, parent);
    b->setObjectName(name);
    return b;
}

constexpr const char* kGridHint =
    "データ管理フォルダの情報を管理します。|[F2]で新規作成、[F3]で名称変更、[F5]で削除します。"
    "（例外：\"ﾄﾞﾗｲﾌﾞ:\\VADADOROZOR\\DATA\"行の削除は禁止）\r\n[上へ][下へ]でリストの並べ替えが"
    "行えます。";

}  // namespace

// Runs its own modal event loop and returns only once the box is closed. The text comes back in
// Shift_JIS exactly as edited, empty included; judging it is left to the controller.
std::optional<std::string> AskPlaceName(QWidget* parent, const PlaceNameInput& input) {
    QDialog ask(parent);
    ask.setObjectName("placeName");
    ask.setWindowTitle(Q(input.title));
    auto* layout = new QVBoxLayout(&ask);
    layout->addWidget(new QLabel(Q(input.prompt), &ask));
    auto* edit = new QLineEdit(FromSjis(input.text), &ask);
    edit->setObjectName("name");
    // The limit counts Qt characters.
    edit->setMaxLength(20);
    SetHint(edit, Q(input.hint));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("ｷｬﾝｾﾙ"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    layout->addWidget(buttons);
    // The Cancel button and Esc both end in reject, so both give nullopt.
    if (ask.exec() != QDialog::Accepted) return std::nullopt;
    return Utf8ToSjis(edit->text().toStdString());
}

TDataPlaceBox::TDataPlaceBox(QWidget* parent) : TBSDI(parent) {
    setObjectName("DataPlaceBox");
    setWindowTitle(Q(kPlaceCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("grid");
    grid_->setHorizontalHeaderLabels({Q("No"), Q("名称"), Q("フォルダパス")});
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 230);
    grid_->setColumnWidth(2, 230);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are never edited in place; a name changes only through the F3 box.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    SetHint(grid_, Q(kGridHint));
    // The minimum width is the three column widths plus 24 for the frame and scroll bar.
    grid_->setMinimumSize(40 + 230 + 230 + 24, 300);
    // Only the new row is taken from the signal. This keeps the controller's current row the one
    // the operator sees, so F3, F5 and the moves act on it.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        controller_.SetCurrent(row);
        ShowKeys();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 1);
    auto* side = new QVBoxLayout;
    up_ = Button(Q("上へ"), this, "up");
    down_ = Button(Q("下へ"), this, "down");
    // Moved redraws only when the controller reports that the move was saved.
    connect(up_, &QPushButton::clicked, this, [this] { Moved(controller_.MoveUp()); });
    connect(down_, &QPushButton::clicked, this, [this] { Moved(controller_.MoveDown()); });
    side->addWidget(up_);
    side->addWidget(down_);
    side->addStretch();
    auto* close = Button(Q("閉じる"), this, "close");
    SetHint(close, Q("内容を保存して画面を閉じます。"));
    connect(close, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(PlaceDialogResult::Closed)); });
    auto* cancel = Button(Q("キャンセル"), this, "cancel");
    SetHint(cancel, Q("画面を閉じます。"));
    connect(cancel, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(PlaceDialogResult::Cancelled)); });
    side->addWidget(close);
    side->addWidget(cancel);
    top->addLayout(side);
    layout->addLayout(top, 1);

    hint_ = AddHintArea(*this, layout);

    auto* keys = new QHBoxLayout;
    // The captions start empty; ShowKeys fills them from the controller.
    f2_ = Button(QString(), this, "f2");
    f3_ = Button(QString(), this, "f3");
    f5_ = Button(QString(), this, "f5");
    connect(f2_, &QPushButton::clicked, this, [this] { NewPlace(); });
    connect(f3_, &QPushButton::clicked, this, [this] { RenamePlace(); });
    connect(f5_, &QPushButton::clicked, this, [this] { DeletePlace(); });
    keys->addWidget(f2_);
    keys->addWidget(f3_);
    keys->addWidget(f5_);
    keys->addStretch();
    layout->addLayout(keys);
}

void TDataPlaceBox::Load(int rememberedRec) {
    controller_.Open(rememberedRec);
    ShowRows();
}

void TDataPlaceBox::ShowRows() {
    // Without the blocker, setRowCount and setCurrentCell would fire currentCellChanged and push
    // rows into the controller in the middle of the redraw.
    const QSignalBlocker block(grid_);
    grid_->setRowCount(controller_.RowCount());
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 230);
    grid_->setColumnWidth(2, 230);
    for (int i = 0; i < controller_.RowCount(); ++i) {
        const TDataPlaceRec& p = controller_.Row(i);
        // The No column counts from 1, so row 0 shows "1".
        grid_->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        grid_->setItem(i, 1, new QTableWidgetItem(FromSjis(p.NAME)));
        grid_->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(PathText(p.PATH))));
    }
    // A current row below 0 means the controller has none, and the grid is left without one.
    if (controller_.Current() >= 0) {
        grid_->setCurrentCell(controller_.Current(), 0);
        grid_->scrollToItem(grid_->item(controller_.Current(), 0));
    }
    // Called here because the signal was blocked, so the lambda that normally refreshes the keys
    // did not run.
    ShowKeys();
}

void TDataPlaceBox::ShowKeys() {
    const auto show = [](QPushButton* key, const std::string& caption) {
        key->setText(QString::fromStdString(caption));
        // A caption that is only its key and a colon does nothing.
        key->setEnabled(caption.back() != ':');
    };
    show(f2_, controller_.F2Caption());
    show(f3_, controller_.F3Caption());
    show(f5_, controller_.F5Caption());
    up_->setEnabled(controller_.CanMoveUp());
    down_->setEnabled(controller_.CanMoveDown());
}

void TDataPlaceBox::NewPlace() {
    const auto input = controller_.NewNameInput();
    if (!input) return;
    // Create also receives a cancelled answer, as nullopt; the grid redraws only on Saved.
    if (controller_.Create(AskPlaceName(this, *input)) == PlaceAction::Saved) ShowRows();
}

void TDataPlaceBox::RenamePlace() {
    const auto input = controller_.RenameInput();
    if (!input) return;
    if (controller_.Rename(AskPlaceName(this, *input)) == PlaceAction::Saved) ShowRows();
}

void TDataPlaceBox::DeletePlace() {
    // The same rule applies: the grid is rebuilt only when the controller saved a change.
    if (controller_.Delete() == PlaceAction::Saved) ShowRows();
}

void TDataPlaceBox::Moved(PlaceAction action) {
    if (action == PlaceAction::Saved) ShowRows();
}

// F2, F3 and F5 act as their buttons do. The other listed function keys and Enter are swallowed
// here, so they never reach TBSDI's handling.
void TDataPlaceBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
            NewPlace();
            return;
        case Qt::Key_F3:
            RenamePlace();
            return;
        case Qt::Key_F5:
            DeletePlace();
            return;
        case Qt::Key_F1:
        case Qt::Key_F4:
        case Qt::Key_F6:
        case Qt::Key_F7:
        case Qt::Key_F8:
        case Qt::Key_F12:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return;
        default:
            TBSDI::keyPressEvent(event);
    }
}

}  // namespace rendo
