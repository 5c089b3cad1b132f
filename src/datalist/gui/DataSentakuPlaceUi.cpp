/*
 * Wires the place drop-down and the 設定 button of the selection dialog. Outside client/server mode
 * both are disabled and nothing is connected. Choosing a place makes the controller switch and the
 * list redraw. 設定 opens TDataPlaceBox at the server data place stored in the settings; only when
 * it ends with Closed is the controller told that the places were edited, after which the
 * drop-down and the list are filled again.
 */
#include "datalist/gui/DataSentakuPlaceUi.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "datalist/gui/DataPlaceBox.h"
#include "datalist/gui/DataSentakuBox.h"
#include "datalist/gui/DataSentakuModel.h"
#include "db/SettingsRegistrySysDef.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

void Fill(TDataSentakuBox& box, QComboBox* places) {
    // Signals are blocked so that refilling the drop-down emits nothing. The names arrive in
    // Shift_JIS.
    const QSignalBlocker block(places);
    places->clear();
    for (const std::string& name : box.Controller().PlaceNames())
        places->addItem(QString::fromStdString(SjisToUtf8(name)));
    places->setCurrentIndex(box.Controller().PlaceIndex());
}

// Resets the model and selects the controller's current row again; unlike ShowCurrent, it does not
// scroll or set the column widths.
void ShowList(TDataSentakuBox& box) {
    auto* model = static_cast<DataSentakuModel*>(box.Grid()->model());
    model->Reload();
    const int row = box.Controller().Current();
    if (row < 0) return;
    box.Grid()->selectionModel()->setCurrentIndex(
        model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace

void AttachDataPlaces(TDataSentakuBox& box, QComboBox* places, QPushButton* settings) {
    places->setObjectName("places");
    settings->setObjectName("placeSettings");
    places->setEnabled(box.Controller().Mode() == ConnectionMode::ClientServer);
    settings->setEnabled(box.Controller().Mode() == ConnectionMode::ClientServer);
    if (box.Controller().Mode() != ConnectionMode::ClientServer) return;
    Fill(box, places);
    // activated fires only on the operator's choice, not on Fill's setCurrentIndex.
    QObject::connect(places, &QComboBox::activated, &box, [&box](int index) {
        box.Controller().ChoosePlace(index);
        ShowList(box);
    });
    QObject::connect(settings, &QPushButton::clicked, &box, [&box, places] {
        auto dialog = std::make_unique<TDataPlaceBox>(&box);
        // Kept open after close and owned by the unique_ptr, so the dialog is freed when the
        // lambda ends.
        dialog->setKeepOnClose(true);
        dialog->Load(SysSettings().reg.ServerDataPlace);
        if (dialog->exec() != static_cast<int>(PlaceDialogResult::Closed)) return;
        box.Controller().PlacesEdited();
        Fill(box, places);
        ShowList(box);
    });
}

}  // namespace rendo
