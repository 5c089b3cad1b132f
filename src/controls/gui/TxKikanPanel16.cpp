/*
 * Puts a KikanPanel16Model inside KikanPanelWidget at 242 by 22. The closing-cell switch goes
 * through to the model, and the widget repaints after each change.
 */
#include "controls/gui/TxKikanPanel16.h"

namespace rendo {

TxKikanPanel16::TxKikanPanel16(QWidget* parent)
    : KikanPanelWidget(std::make_unique<KikanPanel16Model>(), QSize(242, 22), parent) {}

KikanPanel16Model& TxKikanPanel16::Panel() {
    // The cast holds because the constructor installs a KikanPanel16Model as the model.
    return static_cast<KikanPanel16Model&>(MutableModel());
}

void TxKikanPanel16::SetKessan(bool value) {
    Panel().SetKessan(value);
    update();
}

bool TxKikanPanel16::Kessan() const {
    return static_cast<const KikanPanel16Model&>(Model()).Kessan();
}

}  // namespace rendo
