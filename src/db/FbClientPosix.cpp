/*
 * Names the shared client library; RequireClient has nothing to load.
 */
#include "db/FbClient.h"

namespace rendo::fb {

const char* const kClientLibrary = "libfbclient.so";

void RequireClient() {}

}  // namespace rendo::fb
