// The period panel of quarters "1".."4", or of halves "上" "下".
#pragma once

#include "controls/gui/KikanPanelWidget.h"

namespace rendo {

class TxKikanPanel4 : public KikanPanelWidget {
    Q_OBJECT
public:
    explicit TxKikanPanel4(QWidget* parent = nullptr);

    // 4 quarters or 2 halves; other counts are ignored.
    void SetBtnCnt(int count);
    int BtnCnt() const;
};

}  // namespace rendo
