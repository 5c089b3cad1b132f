// The wizard's road around a stand-alone data set kept on a shared server:
// fetch it before it is opened, store it back after it is given up.
#pragma once

#include <string>

namespace rendo {

class TDataSentakuListCtl;

// 1 the data set in dataFolder may be opened, 0 not (the reason was shown),
// -1 the server copy refused the fetch.
int FetchSharedData(TDataSentakuListCtl& ctl, bool automatic);

// 1 nothing to store or stored, 0 not stored (the reason was shown), -1 the
// server copy refused it.
int StoreSharedData(TDataSentakuListCtl& ctl);

}  // namespace rendo
