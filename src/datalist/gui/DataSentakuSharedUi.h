// The selection dialog's "共有取得" and "共有保管": enabled for the current
// row as the controller says, the shared-data list opened for a blank row.
#pragma once

class QPushButton;

namespace rendo {

class TDataSentakuBox;

void AttachSharedButtons(TDataSentakuBox& box, QPushButton* fetch, QPushButton* store);

}  // namespace rendo
