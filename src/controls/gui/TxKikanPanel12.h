// The period panel with twelve cells, one per accounting month.
#pragma once

#include "controls/gui/KikanPanelWidget.h"

namespace rendo {

class TxKikanPanel12 : public KikanPanelWidget {
    Q_OBJECT
public:
    explicit TxKikanPanel12(QWidget* parent = nullptr);
};

}  // namespace rendo
