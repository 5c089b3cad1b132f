/*
 * Wires the selection dialog's shared fetch and store buttons to its controller. Their enabled
 * state follows the controller after each current-row change, each model reset and each toggle of
 * an autoShare check box, if the dialog has one. Fetch asks the controller first. When the
 * controller answers NeedArea, a server selection dialog opens on the drive remembered from the
 * last one, and a chosen area is fetched into a blank row. After a fetch or a store, the grid is
 * reloaded and the controller's current row is selected and scrolled into view.
 */
#include "datalist/gui/DataSentakuSharedUi.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <string>

#include "datalist/gui/DataSentakuBox.h"
#include "datalist/gui/DataSentakuModel.h"
#include "datalist/gui/ServerSentakuBox.h"

namespace rendo {

namespace {

// The drive the shared-data list used last in this run.
std::string& LastDriveRoot() {
    // A function-local static: it outlives each dialog, so the next server list opens on the drive
    // the previous one ended on.
    static std::string root;
    return root;
}

void ShowController(TDataSentakuBox& box) {
    // The static_cast requires the grid's model to be a DataSentakuModel; Reload makes it reread
    // the controller before a row is picked.
    auto* model = static_cast<DataSentakuModel*>(box.Grid()->model());
    model->Reload();
    const int row = box.Controller().Current();
    // A negative current row means nothing to select; the grid stays reloaded but gets no new
    // current index.
    if (row < 0) return;
    const QModelIndex index = model->index(row, 0);
    box.Grid()->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    box.Grid()->scrollTo(index);
}

void Fetch(TDataSentakuBox& box) {
    TDataSentakuController& c = box.Controller();
    if (c.FetchShared() == SharedFetchStep::NeedArea) {
        auto areas = std::make_unique<TServerSentakuBox>(&box);
        areas->setKeepOnClose(true);
        areas->Load(LastDriveRoot());
        const int result = areas->exec();
        // Stored whatever exec returned, so a drive switched to in a cancelled dialog is still
        // remembered.
        LastDriveRoot() = areas->Controller().DriveRoot();
        // Only a Chosen close fills the blank row; any other close leaves the controller as
        // FetchShared left it.
        if (result == static_cast<int>(ServerDialogResult::Chosen))
            c.FetchIntoBlankRow(areas->Controller().ChosenPath(), areas->Controller().ChosenName());
    }
    ShowController(box);
}

}  // namespace

void AttachSharedButtons(TDataSentakuBox& box, QPushButton* fetch, QPushButton* store) {
    fetch->setObjectName("sharedFetch");
    store->setObjectName("sharedStore");
    // Captures box by reference; each connection takes box as its context, so the connections go
    // when box does.
    const auto update = [&box, fetch, store] {
        fetch->setEnabled(box.Controller().CanFetchShared());
        store->setEnabled(box.Controller().CanStoreShared());
    };
    QObject::connect(fetch, &QPushButton::clicked, &box, [&box] { Fetch(box); });
    QObject::connect(store, &QPushButton::clicked, &box, [&box] {
        box.Controller().StoreShared();
        ShowController(box);
    });
    QObject::connect(box.Grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, &box,
                     update);
    QObject::connect(box.Grid()->model(), &QAbstractItemModel::modelReset, &box, update);
    // The autoShare box is optional; without it the buttons follow only row changes and model
    // resets.
    if (auto* autoShare = box.findChild<QCheckBox*>("autoShare"))
        QObject::connect(autoShare, &QCheckBox::toggled, &box, update);
}

}  // namespace rendo
