// What the two sides of CancelSignals share.
#pragma once

namespace rendo::platform {

// Sets the request; gives whether it was set already (a second signal).
bool MarkCancelRequested();

}  // namespace rendo::platform
