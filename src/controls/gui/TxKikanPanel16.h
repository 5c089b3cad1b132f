// The period panel: one fiscal year as sixteen cells, twelve months with a
// "・" after every quarter and the closing cell "決".
#pragma once

#include "controls/KikanPanel16Model.h"
#include "controls/gui/KikanPanelWidget.h"

namespace rendo {

class TxKikanPanel16 : public KikanPanelWidget {
    Q_OBJECT
public:
    explicit TxKikanPanel16(QWidget* parent = nullptr);

    // Whether the closing cell can be chosen.
    void SetKessan(bool value);
    bool Kessan() const;

private:
    KikanPanel16Model& Panel();
};

}  // namespace rendo
