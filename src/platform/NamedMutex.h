// Named mutexes shared between programs: the accounting product, its tools
// and this program each hold one for as long as they run, so that none of
// them starts while another is open.
//
// On Windows a mutex is the system's named mutex of the session. On POSIX
// systems it is a lock on the file "<name>.lock" in the runtime folder. The
// lock dies with the process that holds it, so a crash never leaves a mutex
// behind; the file itself stays (removing it would let two processes lock
// two different files of the same name).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rendo::platform {

// A held mutex; released when the object is destroyed or the process ends.
class NamedMutex {
public:
    virtual ~NamedMutex() = default;
    virtual const std::string& name() const = 0;
};

// True when some holder (another process, or another object of this one)
// has the mutex. Looking never takes the mutex nor disturbs its holder.
bool NamedMutexExists(std::string_view name);

// Takes the mutex and keeps it for the object's life; nullptr when it is
// already held or cannot be taken. Throws std::invalid_argument for a name
// that is not a plain file name.
std::unique_ptr<NamedMutex> CreateNamedMutex(std::string_view name);

// Throws std::invalid_argument unless name is a plain file name.
void CheckMutexName(std::string_view name);

}  // namespace rendo::platform
