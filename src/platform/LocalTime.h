// The local calendar time of a moment, safe from any thread.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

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

// Now as "yyyy/mm/dd hh:mm:ss", the stamp every log line of the program starts with.
inline std::string LocalTimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::tm local = LocalTime(now);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace rendo::platform
