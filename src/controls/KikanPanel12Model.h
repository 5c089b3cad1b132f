// The twelve-cell period panel: accounting months only, no settlement cells.
#pragma once

#include "controls/KikanPanelModel.h"

namespace rendo {

class KikanPanel12Model : public KikanPanelModel {
public:
    // Set up for the current calendar year.
    KikanPanel12Model();

    // The balance slot index of the start and end cells.
    int StMonNo() const { return StartMonthNo(); }
    int EdMonNo() const { return EndMonthNo(); }

protected:
    void LayOutYear() override;
};

}  // namespace rendo
