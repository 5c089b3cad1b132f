/*
 * Puts a KikanPanel4Model inside an 80 by 22 KikanPanelWidget. The button count is passed to the
 * model and the widget repaints.
 */
#include "controls/gui/TxKikanPanel4.h"

#include "controls/KikanPanel4Model.h"

namespace rendo {

TxKikanPanel4::TxKikanPanel4(QWidget* parent)
    : KikanPanelWidget(std::make_unique<KikanPanel4Model>(), QSize(80, 22), parent) {}

void TxKikanPanel4::SetBtnCnt(int count) {
    // The cast is valid because the constructor always gives this widget a KikanPanel4Model.
    static_cast<KikanPanel4Model&>(MutableModel()).SetBtnCnt(count);
    update();
}

int TxKikanPanel4::BtnCnt() const {
    return static_cast<const KikanPanel4Model&>(Model()).BtnCnt();
}

}  // namespace rendo
