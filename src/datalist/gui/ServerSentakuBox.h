// The shared-data list ("共有データの選択"): the areas of one shared drive,
// chosen for a fetch or maintained (add, copy and paste, delete, print). It
// draws what TServerSentakuController answers.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>

#include "datalist/ServerSentakuController.h"
#include "db/gui/TBSDI.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace rendo {

class ServerSentakuModel : public QAbstractTableModel {
public:
    explicit ServerSentakuModel(TServerSentakuController& controller, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reload();

private:
    TServerSentakuController& controller_;
};

class TServerSentakuBox : public TBSDI {
    Q_OBJECT
public:
    explicit TServerSentakuBox(QWidget* parent = nullptr);
    ~TServerSentakuBox() override;

    // Opens the list on the drive with this root (the first drive when absent).
    void Load(const std::string& driveRoot);

    TServerSentakuController& Controller() { return controller_; }
    QTableView* Grid() const { return grid_; }
    QComboBox* Drives() const { return drives_; }
    QPushButton* Key(int fn) const { return keys_.at(fn - 1); }

    // Esc: a pending copy is given up; otherwise the dialog closes as cancelled.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void FormShow() override;
    void FormClose() override;

private:
    void BuildWindow();
    void FillDrives();
    void ShowRows();
    void UpdateKeys();
    void PressKey(int fn);
    void SelectCurrent();
    void AddArea();
    void Assign();
    void ShowDetails();

    TServerSentakuController controller_;
    ServerSentakuModel* model_ = nullptr;
    QComboBox* drives_ = nullptr;
    QTableView* grid_ = nullptr;
    QCheckBox* autoRefresh_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* clearSearch_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QPushButton*, 12> keys_{};
    QPushButton* escKey_ = nullptr;
};

// The input of a new area's folder name: single-byte, at most ten
// characters, none that a folder name may not hold. Empty when cancelled.
std::string AskAreaName(QWidget* parent, const std::string& proposed);

}  // namespace rendo
