// The quarter panel: four cells "1".."4" for the quarters of the year, or
// two cells "上" "下" for its halves. A cell stands for the settlement slot
// that closes its quarter or half.
#pragma once

#include "controls/KikanPanelModel.h"

namespace rendo {

class KikanPanel4Model : public KikanPanelModel {
public:
    // Four quarters of the current calendar year.
    KikanPanel4Model();

    int BtnCnt() const { return btnCnt_; }
    // Only 2 and 4 are taken; the year is laid out again.
    void SetBtnCnt(int count);

protected:
    void LayOutYear() override;
    int LaidOutCells() const override { return btnCnt_; }

private:
    int btnCnt_ = 4;
};

}  // namespace rendo
