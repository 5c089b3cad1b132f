// The wizard's road around a stand-alone data set kept on a shared server:
// fetch it before it is opened, store it back after it is given up.
#pragma once

#include <string>

namespace rendo {

class TDataSentakuListCtl;

enum class SharedFetch {
    Ready,     // the data set in dataFolder may be opened
    NotReady,  // not fetched (the reason was shown)
    Refused,   // the server copy refused the fetch
};
SharedFetch FetchSharedData(TDataSentakuListCtl& ctl, bool automatic);

enum class SharedStore {
    Done,       // stored, or nothing to store
    NotStored,  // the reason was shown
    Refused,    // the server copy refused it
};
SharedStore StoreSharedData(TDataSentakuListCtl& ctl);

}  // namespace rendo
