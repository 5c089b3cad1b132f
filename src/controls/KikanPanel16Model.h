// The sixteen-cell period panel: twelve accounting months with a quarter
// settlement cell "・" after every third and the closing cell "決" after the
// year's last month.
#pragma once

#include "controls/KikanPanelModel.h"

namespace rendo {

// The cell of a date: months 0..14 from the year start give cells m + m/3,
// anything else 15.
int CellOfDate(int closingDay, Date date, Date yearStart);

class KikanPanel16Model : public KikanPanelModel {
public:
    // Set up for the current calendar year.
    KikanPanel16Model();

    // Whether the closing cell "決" can be chosen. LastNo stays either way.
    bool Kessan() const { return kessan_; }
    void SetKessan(bool value);

protected:
    void LayOutYear() override;

private:
    bool kessan_ = true;
};

}  // namespace rendo
