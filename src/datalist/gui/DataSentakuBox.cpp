/*
 * Builds the data selection dialog and forwards each operator action to TDataSentakuController.
 * DataSentakuModel reads the controller's rows directly, so the dialog only tells it when to
 * repaint. Load opens the controller with the wizard's parameter lines, shows the panels for
 * stand-alone or client/server mode and fills the grid. Typing in the grid builds an incremental
 * search: each character goes to KeyTyped with the milliseconds since the previous one, and a
 * single-shot timer, started with the interval the controller returns, ends the search. Enter, F12
 * or a double click selects a row, which closes the dialog with Chosen; reject closes it with
 * Cancelled, and FormClose resets the search and closes the controller.
 */
#include "datalist/gui/DataSentakuBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "controls/NamedDialog.h"
#include "controls/gui/DialogOwner.h"
#include "controls/gui/FitToScreen.h"
#include "controls/gui/Hint.h"
#include "datalist/DataSelection.h"
#include "datalist/gui/DataSentakuModel.h"
#include "datalist/gui/DataSentakuPlaceUi.h"
#include "datalist/gui/DataSentakuSharedUi.h"
#include "datalist/gui/DataSyosaiInfoBox.h"
#include "datalist/gui/DialogParts.h"

namespace rendo {

namespace {

// On showing, up to six rows stay visible above the current one. With row 10 current, row 4 is at
// the top; with row 3 current, row 0 is.
constexpr int kRowsAboveCurrent = 6;
// The number of function-key slots laid out before the cancel and select keys.
constexpr int kFunctionKeys = 8;
// Any placement kind but the one over the main window centres on the screen.
constexpr int kPlaceOnScreen = 3;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Buttons never take Enter from the grid.
QPushButton* Button(const QString& text, QWidget* parent, bool enabled) {
    QPushButton* b = KeyButton(text, parent);
    b->setEnabled(enabled);
    return b;
}

// The buttons above the grid: Tab and their mnemonic reach them.
QPushButton* ReachableButton(const QString& text, QWidget* parent, bool enabled) {
    QPushButton* b = TabButton(text, parent);
    b->setEnabled(enabled);
    return b;
}

// Adapter for the named-dialog registry. It keeps the lines from SetParams until Execute builds
// and runs the box.
class SentakuNamedDialog : public INamedDialog {
public:
    void SetParams(const std::vector<std::string>& lines) override { lines_ = lines; }
    int Execute(bool /*modal*/) override {
        // The caller waits for the choice, so the dialog always runs modal.
        // It is freed here, before the caller goes on: a closed dialog left
        // for a later event loop would take the caller's next box with it.
        auto box = std::make_unique<TDataSentakuBox>(DialogOwner());
        box->setKeepOnClose(true);
        // When Load refuses the parameters, the box is never shown and Failed is returned.
        if (!box->Load(lines_)) return static_cast<int>(SentakuDialogResult::Failed);
        // exec gives back the code passed to done, either Chosen or Cancelled.
        return box->exec();
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace

TDataSentakuBox::TDataSentakuBox(QWidget* parent) : TBSDI(parent) {
    setObjectName("SzDataSenkaku");
    setModal(true);
    BuildWindow();
    // Single-shot: every key restarts the timer, so it fires once after the typing pauses.
    searchTimer_.setSingleShot(true);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { SearchTimeout(); });
}

TDataSentakuBox::~TDataSentakuBox() = default;

void TDataSentakuBox::BuildWindow() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // sharedButtons_ and placePanel_ group their widgets so that ApplyMode can show or hide each
    // mode's whole set at once.
    sharedButtons_ = new QWidget(this);
    auto* shared = new QHBoxLayout(sharedButtons_);
    shared->setContentsMargins(0, 0, 0, 0);
    // They start disabled; their wiring is left to AttachSharedButtons at the end of BuildWindow.
    auto* sharedFetch = ReachableButton(Q("共有取得(&G)"), sharedButtons_, false);
    auto* sharedStore = ReachableButton(Q("共有保管(&K)"), sharedButtons_, false);
    shared->addWidget(sharedFetch);
    shared->addWidget(sharedStore);
    top->addWidget(sharedButtons_);

    placePanel_ = new QWidget(this);
    auto* place = new QHBoxLayout(placePanel_);
    place->setContentsMargins(0, 0, 0, 0);
    auto* placeLabel = new QLabel(Q("データの場所(&P):"), placePanel_);
    place->addWidget(placeLabel);
    auto* places = new QComboBox(placePanel_);
    places->setEnabled(false);
    placeLabel->setBuddy(places);
    place->addWidget(places);
    auto* placeSettings = ReachableButton(Q("設定(&S)"), placePanel_, false);
    place->addWidget(placeSettings);
    top->addWidget(placePanel_);

    top->addStretch();
    auto* clearSearch = Button(Q("検索解除"), this, false);
    clearSearch->setObjectName("clearSearch");
    top->addWidget(clearSearch);
    auto* search = Button(Q("検索"), this, false);
    search->setObjectName("search");
    top->addWidget(search);
    auto* info = ReachableButton(Q("情報(&I)"), this, true);
    info->setObjectName("info");
    connect(info, &QPushButton::clicked, this, [this] { ShowDetails(); });
    top->addWidget(info);
    refresh_ = ReachableButton(Q("更新(&R)"), this, true);
    refresh_->setObjectName("refresh");
    connect(refresh_, &QPushButton::clicked, this, [this] { RefreshList(); });
    top->addWidget(refresh_);
    layout->addLayout(top);

    searchBox_ = new QLabel(this);
    searchBox_->setObjectName("searchBox");
    searchBox_->setFrameShape(QFrame::Box);
    searchBox_->setMinimumWidth(80);
    searchBox_->hide();
    layout->addWidget(searchBox_, 0, Qt::AlignLeft);

    model_ = new DataSentakuModel(controller_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    grid_->setModel(model_);
    SetUpListGrid(grid_, this);
    ElideInTheMiddle(grid_, static_cast<int>(SentakuColumn::Folder));
    SetHint(grid_, Q(kSentakuGridHint));
    ApplyGridColors(grid_, 0);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { HeaderClicked(column); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) SelectCurrent();
    });
    // The lock column (client/server): the row's data lock on and off.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Only a click in the mark column counts. When ToggleLock answers Nothing, the row is not
        // repainted.
        if (!index.isValid() || index.column() != static_cast<int>(SentakuColumn::Mark)) return;
        if (controller_.ToggleLock(index.row()) != LockToggle::Nothing)
            model_->RowChanged(index.row());
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, such as the one seen after a model reset, leaves the
                // controller's current row unchanged.
                if (current.isValid()) controller_.SetCurrent(current.row());
            });
    // The minimum width of the grid is the sum of the column widths plus 24 for the frame and
    // scroll bar.
    int width = 0;
    for (int c = 0; c < kSentakuColumnCount; ++c)
        width += SentakuColumnWidth(static_cast<SentakuColumn>(c));
    ApplyColumnWidths();
    grid_->setMinimumSize(width + 24, 360);
    layout->addWidget(grid_, 1);

    autoShare_ = new QCheckBox(Q(kSentakuAutoShareText) + Q("(&A)"), this);
    autoShare_->setObjectName("autoShare");
    // Tab and Alt+A reach it; a click leaves the focus on the grid.
    autoShare_->setFocusPolicy(Qt::TabFocus);
    connect(autoShare_, &QCheckBox::toggled, this,
            [this](bool on) { controller_.SetAutoShare(on); });
    layout->addWidget(autoShare_);

    hint_ = AddHintArea(*this, layout);
    // One line: the columns, not the hint, set the dialog's width.
    hint_->setWordWrap(false);
    // An Ignored horizontal policy means a long hint cannot widen the dialog.
    hint_->setSizePolicy(QSizePolicy::Ignored, hint_->sizePolicy().verticalPolicy());
    hint_->setText(Q(kSentakuGridHint));

    auto* keys = new QHBoxLayout;
    AddFunctionKeys(keys, this, kFunctionKeys);
    auto* cancel = Button(Q(kSentakuCancelKey), this, true);
    cancel->setObjectName("cancelKey");
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    keys->addWidget(cancel);
    auto* select = Button(Q(kSentakuSelectKey), this, true);
    select->setObjectName("selectKey");
    connect(select, &QPushButton::clicked, this, [this] { SelectCurrent(); });
    keys->addWidget(select);
    layout->addLayout(keys);
    // Both helpers run last, once every widget they receive exists.
    AttachSharedButtons(*this, sharedFetch, sharedStore);
    AttachDataPlaces(*this, places, placeSettings);
}

bool TDataSentakuBox::Load(const std::vector<std::string>& paramLines) {
    // Reset so that a box that is loaded again can still be cancelled.
    closing_ = false;
    if (controller_.Open(paramLines) == SentakuOpenResult::Failed) return false;
    // The caption and mode come from the parameters just opened, so they are applied after Open.
    ApplyMode();
    {
        // Blocked so that showing the stored setting does not call SetAutoShare back.
        const QSignalBlocker block(autoShare_);
        autoShare_->setChecked(controller_.AutoShare());
    }
    ShowRows();
    return true;
}

void TDataSentakuBox::ApplyMode() {
    setWindowTitle(QString::fromStdString(controller_.Caption()));
    // Any mode other than client/server counts as stand-alone: the shared buttons and auto-share
    // box show, and the place panel shows only in client/server mode.
    const bool standAlone = controller_.Mode() != ConnectionMode::ClientServer;
    sharedButtons_->setVisible(standAlone);
    autoShare_->setVisible(standAlone);
    placePanel_->setVisible(!standAlone);
}

// A reset model gives its header default sections again.
void TDataSentakuBox::ApplyColumnWidths() {
    for (int c = 0; c < kSentakuColumnCount; ++c)
        grid_->setColumnWidth(c, SentakuColumnWidth(static_cast<SentakuColumn>(c)));
}

void TDataSentakuBox::ShowRows() {
    // The reset drops both the column widths and the selection, so both are restored afterwards.
    model_->Reload();
    ApplyColumnWidths();
    ShowCurrent(0);
}

// Makes the controller's current row the grid's, with up to `above` rows
// visible over it.
void TDataSentakuBox::ShowCurrent(int above) {
    const int row = controller_.Current();
    if (row < 0) return;
    // For example, row 10 with above 6 first puts row 4 at the top. The later scrollTo(index) then
    // moves the view only if row 10 is still off screen.
    if (above > 0)
        grid_->scrollTo(model_->index(std::max(0, row - above), 0),
                        QAbstractItemView::PositionAtTop);
    const QModelIndex index = model_->index(row, 0);
    grid_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

void TDataSentakuBox::showEvent(QShowEvent* event) {
    TBSDI::showEvent(event);
    // Runs after the base class, so the window is already laid out. Focus goes to the grid so that
    // typing starts a search.
    ShowCurrent(kRowsAboveCurrent);
    grid_->setFocus();
}

void TDataSentakuBox::FormShow() {
    ApplyColumnWidths();
    FitToScreen(this);
    // The widths are set again, the window is fitted to the screen, then it is placed using
    // kPlaceOnScreen.
    PlaceWindow(kPlaceOnScreen);
}

void TDataSentakuBox::SelectCurrent() {
    // The code typed just before decides the row, not its timer.
    searchTimer_.stop();
    const int before = controller_.Current();
    const SentakuSelectResult result = controller_.Select();
    searchBox_->clear();
    searchBox_->hide();
    // Select may move the current row, for example to the row a pending search code matches,
    // before it gives its result.
    if (controller_.Current() != before) ShowCurrent(0);
    switch (result) {
        case SentakuSelectResult::Chosen:
            done(static_cast<int>(SentakuDialogResult::Chosen));
            return;
        case SentakuSelectResult::Damaged:
            // A damaged row changes look in place, so repainting that one row is enough; the
            // dialog stays open.
            model_->RowChanged(controller_.Current());
            return;
        case SentakuSelectResult::NoRow:
        case SentakuSelectResult::Refused:
        case SentakuSelectResult::Blank:
        case SentakuSelectResult::NoMatch:
            return;
    }
}

void TDataSentakuBox::reject() {
    // FormClose also sets closing_, so a reject after closing, or a second reject, does nothing,
    // and Cancel runs at most once for each Load.
    if (closing_) return;
    closing_ = true;
    controller_.Cancel();
    done(static_cast<int>(SentakuDialogResult::Cancelled));
}

void TDataSentakuBox::FormClose() {
    closing_ = true;
    // Stopping the timer keeps SearchTimeout from running on a closed box.
    searchTimer_.stop();
    controller_.ResetSearch();
    controller_.Close();
}

void TDataSentakuBox::keyPressEvent(QKeyEvent* event) {
    // F12 selects only when no modifier is held.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        SelectCurrent();
        return;
    }
    // F1 to F8 are blank; Enter belongs to the grid, or presses the button
    // the operator moved to.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter typed in the grid is taken by eventFilter first, so the Enter that arrives here
        // came from another widget.
        PressFocusedButton(this);
        return;
    }
    TBSDI::keyPressEvent(event);
}

bool TDataSentakuBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SelectCurrent();
            return true;
        }
        const QString text = key->text();
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Multi-character, empty or non-ASCII text goes on to the grid's normal handling.
        if (mods == Qt::NoModifier && text.size() == 1 && text[0].unicode() < 0x80 &&
            IsSentakuSearchChar(static_cast<char>(text[0].unicode()))) {
            SearchKey(static_cast<char>(text[0].unicode()));
            return true;
        }
    }
    return TBSDI::eventFilter(watched, event);
}

void TDataSentakuBox::SearchKey(char c) {
    // The first key gets 0, because sinceKey_ is not yet valid. Later keys get the milliseconds
    // since the previous key, because restart returns the time elapsed and starts counting again.
    // Keys A, then B 300 ms later, pass 0, then 300.
    const int elapsed = sinceKey_.isValid() ? static_cast<int>(sinceKey_.restart()) : 0;
    if (!sinceKey_.isValid()) sinceKey_.start();
    const int before = controller_.Current();
    const int interval = controller_.KeyTyped(c, elapsed);
    // A late timer: the controller ran the pending search itself.
    if (controller_.Current() != before) ShowCurrent(0);
    searchBox_->setText(QString::fromStdString(controller_.SearchText()));
    searchBox_->show();
    // The controller picks the wait for each key, and restarting the timer drops the previous
    // wait.
    searchTimer_.start(interval);
}

void TDataSentakuBox::SearchTimeout() {
    // SearchTimerFired tells whether the finished search moved the current row; only then is it
    // shown again.
    if (controller_.SearchTimerFired()) ShowCurrent(0);
    searchBox_->clear();
    searchBox_->hide();
}

void TDataSentakuBox::HeaderClicked(int column) {
    // A header that does not change the order gives false, and the grid is left as it is.
    if (!controller_.ClickHeader(column)) return;
    ShowRows();
}

void TDataSentakuBox::RefreshList() {
    controller_.Refresh();
    ShowRows();
    // The button took the focus, so it goes back to the grid for typing and Enter.
    grid_->setFocus();
}

void TDataSentakuBox::ShowDetails() {
    SyosaiParams params;
    // When BeginDetails refuses, nothing is shown.
    if (!controller_.BeginDetails(params)) return;
    // The row is repainted both before the details box runs and after EndDetails, so a change made
    // by either call shows.
    model_->RowChanged(controller_.Current());
    SyosaiResults results;
    const SyosaiDialogResult result = RunDetails(this, params, results);
    controller_.EndDetails(result, results);
    model_->RowChanged(controller_.Current());
    grid_->setFocus();
}

void RegisterDataSentakuBox() {
    RegisterNamedDialog(kSelectionDialogName,
                        [] { return std::make_unique<SentakuNamedDialog>(); });
}

}  // namespace rendo
