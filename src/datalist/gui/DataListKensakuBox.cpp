/*
 * Modal Qt dialog for the shared-data list's search conditions: a form of three drop-downs, two
 * line edits and a check box whose items come from the controller. Load hands the record to the
 * controller and shows the fields it returns as indices and texts. OK gathers the widgets back
 * into a KensakuFields value for the controller, which either closes the dialog with Ok or names a
 * field to focus. EditSearchConditions runs one dialog and copies its Record back only on Ok.
 */
#include "datalist/gui/DataListKensakuBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "controls/gui/Hint.h"
#include "datalist/gui/DialogParts.h"

namespace rendo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Items are added in the controller's order, so a combo index equals the controller's index; Load
// and OkClicked pass indices straight through on that basis.
QComboBox* DropDown(QWidget* parent, const char* name, const std::vector<std::string>& items,
                    const char* hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string& item : items) box->addItem(Q(item));
    SetHint(box, Q(hint));
    box->setMinimumWidth(240);
    return box;
}

}  // namespace

TDataListKensakuBox::TDataListKensakuBox(QWidget* parent) : TBSDI(parent) {
    setObjectName("SzDataListKensaku");
    setModal(true);
    setWindowTitle(Q(kKensakuCaption));
    BuildWindow();
}

TDataListKensakuBox::~TDataListKensakuBox() = default;

void TDataListKensakuBox::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    kind_ = DropDown(this, "kind", controller_.KindItems(), kKensakuKindHint);
    form->addRow(Q("データ区分:"), kind_);

    code_ = new QLineEdit(this);
    code_->setObjectName("code");
    code_->setMaxLength(kKensakuCodeChars);
    SetHint(code_, Q(kKensakuCodeHint));
    SetInputMethodOff(code_);
    form->addRow(Q("コード:"), code_);

    name_ = new QLineEdit(this);
    name_->setObjectName("name");
    name_->setMaxLength(kKensakuNameChars);
    name_->setAttribute(Qt::WA_InputMethodEnabled, true);
    SetHint(name_, Q(kKensakuNameHint));
    name_->setMinimumWidth(320);
    form->addRow(Q("データリスト名:"), name_);

    tanto_ = DropDown(this, "tanto", controller_.TantoItems(), kKensakuTantoHint);
    form->addRow(Q("担当者:"), tanto_);
    version_ = DropDown(this, "version", controller_.VersionItems(), kKensakuVersionHint);
    form->addRow(Q("データバージョン:"), version_);

    inUse_ = new QCheckBox(Q(kKensakuInUseText), this);
    inUse_->setObjectName("inUse");
    SetHint(inUse_, Q(kKensakuInUseHint));
    form->addRow(QString(), inUse_);
    layout->addLayout(form);

    // Cancel goes through reject, so every way out ends in done with a KensakuDialogResult value.
    layout->addLayout(OkCancelRow(
        this, ok_, [this] { OkClicked(); }, [this] { reject(); }));
    SetHint(ok_, Q(kKensakuOkHint));
    AddHintArea(*this, layout, 2);
}

void TDataListKensakuBox::Load(const TDataKensakuRec& record) {
    const KensakuFields f = controller_.Open(record);
    kind_->setCurrentIndex(f.kind);
    code_->setText(Q(f.code));
    name_->setText(Q(f.name));
    tanto_->setCurrentIndex(f.tanto);
    version_->setCurrentIndex(f.version);
    inUse_->setChecked(f.inUse);
}

void TDataListKensakuBox::FormShow() {
    PlaceWindow(2);
    kind_->setFocus();
}

void TDataListKensakuBox::OkClicked() {
    KensakuFields f;
    f.kind = kind_->currentIndex();
    f.code = code_->text().toStdString();
    f.name = name_->text().toStdString();
    f.tanto = tanto_->currentIndex();
    f.version = version_->currentIndex();
    f.inUse = inUse_->isChecked();
    const KensakuOkAnswer answer = controller_.Ok(f);
    // When the controller keeps the dialog open, focus moves to the field it named; any other
    // answer leaves focus where it is.
    if (answer.close) {
        done(static_cast<int>(KensakuDialogResult::Ok));
        return;
    }
    if (answer.focus == KensakuField::Code) code_->setFocus();
    if (answer.focus == KensakuField::Name) name_->setFocus();
}

// Closing by Escape or by the window's frame also ends in KensakuDialogResult::Cancelled instead
// of QDialog's default rejected code.
void TDataListKensakuBox::reject() {
    done(static_cast<int>(KensakuDialogResult::Cancelled));
}

// The record is changed only on Ok; Record is read after exec while the unique_ptr still holds the
// box.
bool EditSearchConditions(QWidget* parent, TDataKensakuRec& record) {
    auto box = std::make_unique<TDataListKensakuBox>(parent);
    box->setKeepOnClose(true);
    box->Load(record);
    if (box->exec() != static_cast<int>(KensakuDialogResult::Ok)) return false;
    record = box->Record();
    return true;
}

}  // namespace rendo
