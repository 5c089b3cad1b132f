#include "platform/NamedMutex.h"

#include <windows.h>

#include "platform/Win32Support.h"

namespace rendo::platform {
namespace {

// The object is the mutex: it exists for as long as a holder keeps it open.
class SystemMutex final : public NamedMutex {
public:
    SystemMutex(std::string name, HANDLE handle) : name_(std::move(name)), handle_(handle) {}
    ~SystemMutex() override { CloseHandle(handle_); }
    SystemMutex(const SystemMutex&) = delete;
    SystemMutex& operator=(const SystemMutex&) = delete;
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    HANDLE handle_;
};

}  // namespace

bool NamedMutexExists(std::string_view name) {
    CheckMutexName(name);
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, Wide(name).c_str());
    if (h) {
        CloseHandle(h);
        return true;
    }
    // There, but not ours to open: someone holds it all the same.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

std::unique_ptr<NamedMutex> CreateNamedMutex(std::string_view name) {
    CheckMutexName(name);
    // Not inherited by started programs (no inheritable security attributes).
    HANDLE h = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    if (!h) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<SystemMutex>(std::string(name), h);
}

}  // namespace rendo::platform
