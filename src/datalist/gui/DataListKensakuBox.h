// The search-conditions dialog ("検索条件の設定") over
// TDataListKensakuController: the data kind, code prefix, part of the list
// name, person in charge and version a list is filtered by, and whether the
// conditions apply at every opening.
#pragma once

#include "datalist/DataListKensaku.h"
#include "db/gui/TBSDI.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace rendo {

class TDataListKensakuBox : public TBSDI {
    Q_OBJECT
public:
    // Reads the operators and product versions for the drop-downs once.
    explicit TDataListKensakuBox(QWidget* parent = nullptr);
    ~TDataListKensakuBox() override;

    // Fills the fields from a copy of the list's record.
    void Load(const TDataKensakuRec& record);
    // After OK: the record with the chosen conditions.
    const TDataKensakuRec& Record() const { return controller_.Record(); }
    TDataListKensakuController& Controller() { return controller_; }

    // キャンセル and Esc close with 2.
    void reject() override;

protected:
    void FormShow() override;

private:
    void BuildWindow();
    void OkClicked();

    TDataListKensakuController controller_;
    QComboBox* kind_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* tanto_ = nullptr;
    QComboBox* version_ = nullptr;
    QCheckBox* inUse_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Opens the dialog over parent with record; on OK record takes the edited
// conditions (its operator, list kind and sort stay) and true is returned.
// Storing them is the caller's (UpdateRecord).
bool EditSearchConditions(QWidget* parent, TDataKensakuRec& record);

}  // namespace rendo
