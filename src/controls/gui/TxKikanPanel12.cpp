/*
 * Pairs KikanPanelWidget with a KikanPanel12Model at a fixed 242 by 22 size.
 */
#include "controls/gui/TxKikanPanel12.h"

#include "controls/KikanPanel12Model.h"

namespace rendo {

TxKikanPanel12::TxKikanPanel12(QWidget* parent)
    : KikanPanelWidget(std::make_unique<KikanPanel12Model>(), QSize(242, 22), parent) {}

}  // namespace rendo
