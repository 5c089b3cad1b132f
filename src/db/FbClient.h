// Where the Firebird client library comes from. Elsewhere the programs are
// linked with it. On Windows it is loaded when first needed, so that the
// programs link without an import library and run wherever Firebird is
// installed: fbclient.dll beside the program, else the installed server's
// or client's (the registry's default instance, else the usual Program
// Files folders), else wherever the system's search finds it.
#pragma once

namespace rendo::fb {

// The file that is looked for.
extern const char* const kClientLibrary;

// Loads the client now; throws std::runtime_error naming the file when it
// cannot be had. Does nothing where the programs are linked with it.
void RequireClient();

}  // namespace rendo::fb
