/*
 * Builds and runs the modal details dialog for one data set. Every value shown, and every choice
 * of what to show, comes from the TDataSyosaiInfo member; the widgets only draw it and hand input
 * back. Load opens the details and fills the window. OK passes the name, clear and lock to the
 * details and closes only when they say so, while F7 or its key button rebuilds and refills. The
 * name field's input-method state is tracked so the rebuild key's caption can differ while text is
 * being composed.
 */
#include "datalist/gui/DataSyosaiInfoBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "controls/gui/FitToScreen.h"
#include "controls/gui/Hint.h"
#include "datalist/gui/DialogParts.h"

namespace rendo {

namespace {

// Eight key buttons are made under OK; only the one at kRebuildKey is given a caption source and
// connected.
constexpr int kFunctionKeys = 8;
constexpr int kRebuildKey = 6;  // F7, counted from 0
// Length cap of the list name field, counted as QLineEdit counts characters (UTF-16 units).
constexpr int kNameChars = 40;

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A value label the operator cannot select or copy from; the object name lets it be found with
// findChild.
QLabel* Value(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

}  // namespace

TDataSyosaiInfoBox::TDataSyosaiInfoBox(QWidget* parent) : TBSDI(parent) {
    setObjectName("SzDataSyosaiInfo");
    setModal(true);
    setWindowTitle(Q(kSyosaiCaption));
    BuildWindow();
}

TDataSyosaiInfoBox::~TDataSyosaiInfoBox() = default;

void TDataSyosaiInfoBox::BuildWindow() {
    auto* layout = new QVBoxLayout(this);

    // The facts scroll when the screen is too low for them (FitToScreen);
    // OK, the hint and the keys stay in sight below.
    auto* fields = new QScrollArea(this);
    fields->setObjectName("fields");
    fields->setFrameShape(QFrame::NoFrame);
    fields->setWidgetResizable(true);
    // With a resizable widget the facts are stretched to the area's width; as the horizontal bar
    // is off, a narrow window squeezes them instead of scrolling sideways.
    fields->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    fields->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* facts = new QWidget(fields);
    auto* factsLayout = new QVBoxLayout(facts);
    factsLayout->setContentsMargins(0, 0, 0, 0);

    auto* kanri = new QGroupBox(Q("管理情報"), facts);
    auto* kanriForm = new QFormLayout(kanri);
    status_ = Value(kanri, "status");
    kanriForm->addRow(Q("データの状態:"), status_);
    folder_ = Value(kanri, "folder");
    kanriForm->addRow(Q("データフォルダ:"), folder_);
    clear_ = new QCheckBox(Q(kSyosaiClearText), kanri);
    clear_->setObjectName("clearStatus");
    // Drawn in red; Fill decides whether it is shown, and OkClicked counts it only while shown.
    clear_->setStyleSheet("color: rgb(255, 0, 0);");
    SetHint(clear_, Q(kSyosaiClearHint));
    // An empty label puts the box in the field column under the folder.
    kanriForm->addRow(QString(), clear_);
    lock_ = new QCheckBox(Q(kSyosaiLockText), kanri);
    lock_->setObjectName("updateLock");
    SetHint(lock_, Q(kSyosaiLockHint));
    kanriForm->addRow(Q("データの更新:"), lock_);
    // Icon and text in one row widget, so Fill can show or hide the notice as a whole.
    notice_ = new QWidget(kanri);
    notice_->setObjectName("notice");
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(notice_);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    noticeRow->addWidget(icon);
    auto* noticeText = new QLabel(Q(kSyosaiRestrictionNotice), notice_);
    noticeText->setStyleSheet("color: rgb(0, 0, 255); font-weight: bold;");
    noticeRow->addWidget(noticeText, 1);
    kanriForm->addRow(notice_);
    factsLayout->addWidget(kanri);

    auto* kihon = new QGroupBox(Q("基本情報"), facts);
    auto* kihonForm = new QFormLayout(kihon);
    code_ = Value(kihon, "code");
    kihonForm->addRow(Q("コード:"), code_);
    kind_ = Value(kihon, "kind");
    kihonForm->addRow(Q("データ区分:"), kind_);
    shougou_ = Value(kihon, "shougou");
    kihonForm->addRow(Q("会社名:"), shougou_);
    kana_ = Value(kihon, "kana");
    kihonForm->addRow(Q("フリガナ:"), kana_);
    name_ = new QLineEdit(kihon);
    name_->setObjectName("listName");
    name_->setMaxLength(kNameChars);
    // The input method stays on for the name; the event filter below follows its composition.
    name_->setAttribute(Qt::WA_InputMethodEnabled, true);
    name_->setMinimumWidth(320);
    // The dialog sees the name field's events first to catch input-method preedit changes.
    name_->installEventFilter(this);
    kihonForm->addRow(Q("データリスト名:"), name_);
    nendo_ = Value(kihon, "nendo");
    kihonForm->addRow(Q("会計年度:"), nendo_);
    period_ = Value(kihon, "period");
    kihonForm->addRow(Q("会計期間:"), period_);
    tanto_ = Value(kihon, "tanto");
    kihonForm->addRow(Q("担当者コード:"), tanto_);
    bumon_ = Value(kihon, "bumon");
    kihonForm->addRow(Q("部門管理:"), bumon_);
    siten_ = Value(kihon, "siten");
    kihonForm->addRow(Q("本支店管理:"), siten_);
    siwake_ = Value(kihon, "siwake");
    kihonForm->addRow(Q("仕訳件数:"), siwake_);
    factsLayout->addWidget(kihon);
    fields->setWidget(facts);
    layout->addWidget(fields, 1);

    // ok_ is set through OkCancelRow's reference parameter; OK goes to OkClicked, キャンセル to reject,
    // which closes with Cancelled.
    layout->addLayout(OkCancelRow(
        this, ok_, [this] { OkClicked(); }, [this] { reject(); }));
    // The hint area is kept at least three lines high, below the buttons.
    AddHintArea(*this, layout, 3);

    auto* keys = new QHBoxLayout;
    // AddFunctionKeys returns F1 first, so index 6 of the eight is F7; the other seven stay blank
    // and disabled.
    rebuildKey_ = AddFunctionKeys(keys, this, kFunctionKeys).at(kRebuildKey);
    rebuildKey_->setObjectName("rebuildKey");
    connect(rebuildKey_, &QPushButton::clicked, this, [this] { RebuildClicked(); });
    layout->addLayout(keys);
}

void TDataSyosaiInfoBox::Load(const SyosaiParams& params) {
    details_.Open(params);
    // Reset before Fill so the rebuild key starts with its non-composing caption.
    composing_ = false;
    Fill();
    // The clear box always starts unchecked, while the lock starts from the stored state.
    clear_->setChecked(false);
    lock_->setChecked(details_.UpdateLocked());
    // The name is set here and not in Fill, so the Fill after a rebuild leaves typed text alone.
    name_->setText(Q(details_.ListName()));
}

// Everything but the operator's own input.
void TDataSyosaiInfoBox::Fill() {
    status_->setText(Q(details_.StatusText()));
    folder_->setText(Q(details_.FolderText()));
    SetHint(folder_, Q(details_.FolderHint()));
    clear_->setVisible(details_.ClearOffered());
    notice_->setVisible(details_.RestrictionNoticeShown());
    code_->setText(Q(details_.Code()));
    kind_->setText(Q(details_.Kind()));
    shougou_->setText(Q(details_.Shougou()));
    kana_->setText(Q(details_.Kana()));
    nendo_->setText(Q(details_.Nendo()));
    period_->setText(Q(details_.Period()));
    tanto_->setText(Q(details_.Tanto()));
    bumon_->setText(Q(details_.Bumon()));
    siten_->setText(Q(details_.Siten()));
    siwake_->setText(Q(details_.Siwake()));
    // A read-only name is disabled, which also keeps FormShow from focusing it.
    const bool readOnly = details_.NameReadOnly();
    name_->setEnabled(!readOnly);
    SetHint(name_, Q(details_.NameHint()));
    // Read-only, it still looks like a field, not like greyed text.
    name_->setStyleSheet(readOnly ? "QLineEdit { background: palette(window); }" : QString());
    // OkClicked returns at once while OK is hidden, so no other path can confirm either.
    ok_->setVisible(details_.OkShown());
    ShowRebuildKey();
}

void TDataSyosaiInfoBox::ShowRebuildKey() {
    // The caption depends on composing_, so it can change mid-composition without a Fill.
    const QString text = Q(details_.RebuildKeyText(composing_));
    rebuildKey_->setText(text);
    // An empty caption disables the key; RebuildClicked tests the same caption, so keyboard F7
    // obeys it too.
    rebuildKey_->setEnabled(!text.isEmpty());
}

void TDataSyosaiInfoBox::FormShow() {
    // A scroll area asks for 24 lines at most: the facts ask for their whole
    // height, which FitToScreen gives up again on a screen too low for it.
    if (auto* fields = findChild<QScrollArea*>("fields"); fields && fields->widget())
        fields->setMinimumHeight(fields->widget()->sizeHint().height() + 2 * fields->frameWidth());
    FitToScreen(this);
    PlaceWindow(2);
    // Focus goes to the name only when it is enabled; otherwise the default focus stands.
    if (name_->isEnabled()) name_->setFocus();
}

void TDataSyosaiInfoBox::OkClicked() {
    if (!ok_->isVisible()) return;
    // The clear flag counts only while the box is shown: a hidden but checked box sends false.
    const SyosaiOkAnswer answer =
        details_.Ok(name_->text().toStdString(), clear_->isVisible() && clear_->isChecked(),
                    lock_->isChecked());
    // close means the details accepted the input; any other answer keeps the dialog open.
    if (answer.close) {
        done(static_cast<int>(SyosaiDialogResult::Ok));
        return;
    }
    // A name handed back replaces the field text; either way the focus returns to the name for
    // another try.
    if (answer.nameField) name_->setText(Q(*answer.nameField));
    name_->setFocus();
}

void TDataSyosaiInfoBox::RebuildClicked() {
    // The same caption test as the key's enabled state, so F7 while composing follows the
    // composing caption.
    if (details_.RebuildKeyText(composing_).empty()) return;
    // Only a Rebuilt answer refills; Fill leaves the name, the lock and the clear box as the
    // operator set them.
    if (details_.Rebuild() == RebuildResult::Rebuilt) Fill();
}

void TDataSyosaiInfoBox::reject() {
    done(static_cast<int>(SyosaiDialogResult::Cancelled));
}

void TDataSyosaiInfoBox::keyPressEvent(QKeyEvent* event) {
    // Only a bare F7 is taken here; with Shift, Ctrl or another modifier it goes on to TBSDI.
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        RebuildClicked();
        return;
    }
    TBSDI::keyPressEvent(event);
}

bool TDataSyosaiInfoBox::eventFilter(QObject* watched, QEvent* event) {
    // Composing means a non-empty preedit string; an event with an empty preedit, such as a
    // commit, ends it.
    if (watched == name_ && event->type() == QEvent::InputMethod) {
        const auto* im = static_cast<QInputMethodEvent*>(event);
        const bool composing = !im->preeditString().isEmpty();
        // The key is redrawn only on a change of state, not on every keystroke of a composition.
        if (composing != composing_) {
            composing_ = composing;
            ShowRebuildKey();
        }
    }
    // The event is never eaten here, so the name field still gets its input.
    return TBSDI::eventFilter(watched, event);
}

SyosaiDialogResult RunDetails(QWidget* parent, const SyosaiParams& params, SyosaiResults& results) {
    auto box = std::make_unique<TDataSyosaiInfoBox>(parent);
    box->setKeepOnClose(true);
    box->Load(params);
    const int result = box->exec();
    // Results are read whatever exec returned, before the unique_ptr frees the box.
    results = box->Details().Results();
    // Any exec code other than Ok, including a close by other means, is reported as Cancelled.
    return result == static_cast<int>(SyosaiDialogResult::Ok) ? SyosaiDialogResult::Ok
                                                              : SyosaiDialogResult::Cancelled;
}

}  // namespace rendo
