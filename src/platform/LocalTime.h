// The local calendar time of a moment, safe from any thread.
#pragma once

#include <ctime>

namespace rendo::platform {

inline std::tm LocalTime(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    return local;
}

}  // namespace rendo::platform
