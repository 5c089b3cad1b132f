// The selection dialog's data places (client/server mode): the drop-down and
// "設定", which opens the data-place dialog.
#pragma once

class QComboBox;
class QPushButton;

namespace rendo {

class TDataSentakuBox;

void AttachDataPlaces(TDataSentakuBox& box, QComboBox* places, QPushButton* settings);

}  // namespace rendo
