/*
 * Finds and loads the Firebird client library on first use, then serves the two entry points the
 * wrapper calls by defining them here and forwarding each call to the loaded library's own.
 * TheClient loads once under a mutex, trying the program's folder, the installed folders, then the
 * system's search, and keeps the result for every later call. RequireClient only forces that load
 * early, so a missing library is reported before any database work.
 */
#include "db/FbClient.h"

// clang-format off
#include <windows.h>
#include <firebird/Interface.h>
// clang-format on

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/StoredPath.h"
#include "platform/Win32Support.h"

namespace rendo::fb {

const char* const kClientLibrary = "fbclient.dll";

namespace {

using MasterFn = Firebird::IMaster*(ISC_EXPORT*)();
using SqlCodeFn = ISC_LONG(ISC_EXPORT*)(const ISC_STATUS*);

// module stays null until a load has succeeded with both entry points found.
struct Client {
    HMODULE module = nullptr;
    MasterFn master = nullptr;
    SqlCodeFn sqlCode = nullptr;
};

// The folders of the installed Firebird, newest first.
std::vector<std::string> InstalledFolders() {
    std::vector<std::string> folders;
    const platform::TRegistry registry;
    if (auto root = registry.ReadString("SOFTWARE\\Firebird Project\\Firebird Server\\Instances",
                                        "DefaultInstance");
        root && !root->empty()) {
        folders.push_back(NativeFileName(*root));
        folders.push_back(JoinPath(NativeFileName(*root), "bin"));  // Firebird 2.5
    }
    // Both variables are tried, as they can name different Program Files folders; when they name
    // the same one, its paths are listed twice.
    for (const wchar_t* variable : {L"ProgramW6432", L"ProgramFiles"}) {
        const std::string programs = platform::EnvUtf8(variable);
        if (programs.empty()) continue;
        for (const char* version : {"Firebird_5_0", "Firebird_4_0", "Firebird_3_0"})
            folders.push_back(JoinPath(JoinPath(programs, "Firebird"), version));
    }
    return folders;
}

HMODULE LoadFrom(const std::string& path) {
    // Its own folder first for what it loads in turn (the C++ runtime beside it).
    return LoadLibraryExW(platform::Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE FindClient() {
    const std::string programFolder = ExtractFolder(platform::ProgramFilePath());
    if (HMODULE m = LoadFrom(JoinPath(programFolder, kClientLibrary))) return m;
    for (const std::string& folder : InstalledFolders())
        if (HMODULE m = LoadFrom(JoinPath(folder, kClientLibrary))) return m;
    // Last resort: the bare name, left to the system's DLL search order.
    return LoadLibraryW(platform::Wide(kClientLibrary).c_str());
}

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
    // GetProcAddress gives a generic procedure pointer, or null when the name is not exported.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loaded once; a failed load is tried again at the next call.
const Client& TheClient() {
    static std::mutex mutex;
    static Client client;
    std::lock_guard lock(mutex);
    if (client.module) return client;
    HMODULE module = FindClient();
    if (!module)
        throw std::runtime_error(std::string(kClientLibrary) +
                                 " (the Firebird client) was not found: install Firebird, or put " +
                                 kClientLibrary + " beside the program");
    const auto master = Entry<MasterFn>(module, "fb_get_master_interface");
    const auto sqlCode = Entry<SqlCodeFn>(module, "isc_sqlcode");
    if (!master || !sqlCode) {
        // The unusable library is freed, so the next call searches again from the start.
        FreeLibrary(module);
        throw std::runtime_error(std::string(kClientLibrary) +
                                 " is not the client of Firebird 3 or later");
    }
    // Stored only when complete, so no call ever sees a module without its entry points.
    client = Client{module, master, sqlCode};
    return client;
}

}  // namespace

void RequireClient() {
    TheClient();
}

}  // namespace rendo::fb

// The two entry points the wrapper calls, forwarded to the loaded library.
Firebird::IMaster* ISC_EXPORT Firebird::fb_get_master_interface() {
    // Each call takes the mutex and can throw the load's runtime_error.
    return rendo::fb::TheClient().master();
}

ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* status) {
    return rendo::fb::TheClient().sqlCode(status);
}
