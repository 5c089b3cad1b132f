// The details dialog of a data set ("データの詳細情報"): draws what
// TDataSyosaiInfo answers and hands it the operator's input. Opened by the
// data selection's "情報" with the row's values; the caller reads the
// results from Details() after it closed (1 OK, 2 キャンセル).
#pragma once

#include "datalist/DataSyosaiInfo.h"
#include "db/gui/TBSDI.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rendo {

class TDataSyosaiInfoBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataSyosaiInfoBox(QWidget* parent = nullptr);
    ~TDataSyosaiInfoBox() override;

    // Reads the data set's information and fills the window.
    void Load(const SyosaiParams& params);
    TDataSyosaiInfo& Details() { return details_; }

    QLineEdit* NameField() const { return name_; }

    // キャンセル and Esc close with 2.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void FormShow() override;

private:
    void BuildWindow();
    void Fill();
    void ShowRebuildKey();
    void OkClicked();
    void RebuildClicked();

    TDataSyosaiInfo details_;
    QLabel* status_ = nullptr;
    QLabel* folder_ = nullptr;
    QCheckBox* clear_ = nullptr;
    QCheckBox* lock_ = nullptr;
    QWidget* notice_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* kind_ = nullptr;
    QLabel* shougou_ = nullptr;
    QLabel* kana_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nendo_ = nullptr;
    QLabel* period_ = nullptr;
    QLabel* tanto_ = nullptr;
    QLabel* bumon_ = nullptr;
    QLabel* siten_ = nullptr;
    QLabel* siwake_ = nullptr;
    QPushButton* rebuildKey_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool composing_ = false;
};

// Runs the details dialog over parent on params and frees it before it
// returns, with the boxes it may have opened, so the caller goes on without
// it; results takes what it left.
SyosaiDialogResult RunDetails(QWidget* parent, const SyosaiParams& params, SyosaiResults& results);

}  // namespace rendo
