// The data-place dialog ("データの場所の設定"): names, renames, deletes and
// orders the data places of client/server mode over TDataPlaceController.
// Every change is saved at once.
#pragma once

#include "datalist/DataPlaceMan.h"
#include "db/gui/TBSDI.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace rendo {

enum class PlaceDialogResult : int { Closed = 1, Cancelled = 2 };

class TDataPlaceBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataPlaceBox(QWidget* parent = nullptr);

    // Loads the places with the row of rememberedRec current.
    void Load(int rememberedRec);

    TDataPlaceController& Controller() { return controller_; }
    QTableWidget* Grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowRows();
    void ShowKeys();
    void NewPlace();
    void RenamePlace();
    void DeletePlace();
    void Moved(PlaceAction action);

    TDataPlaceController controller_;
    QTableWidget* grid_ = nullptr;
    QPushButton* f2_ = nullptr;
    QPushButton* f3_ = nullptr;
    QPushButton* f5_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QLabel* hint_ = nullptr;
};

// Asks for a place's name (Shift_JIS in and out); nullopt when cancelled.
std::optional<std::string> AskPlaceName(QWidget* parent, const PlaceNameInput& input);

}  // namespace rendo
