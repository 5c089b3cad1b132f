#include "platform/HiddenInput.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/Win32Support.h"

namespace rendo::platform {

std::string ReadHiddenLine() {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // Redirected input: a plain line, as the bytes come.
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    SetConsoleMode(in, (mode | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    // Read as UTF-16, so that any character typed arrives whole.
    std::wstring line;
    wchar_t buf[256];
    for (;;) {
        DWORD n = 0;
        if (!ReadConsoleW(in, buf, 256, &n, nullptr) || n == 0) break;
        line.append(buf, n);
        if (line.find(L'\n') != std::wstring::npos) break;
    }
    SetConsoleMode(in, mode);
    std::fprintf(stderr, "\n");
    if (const std::size_t end = line.find_first_of(L"\r\n"); end != std::wstring::npos)
        line.resize(end);
    return Utf8(line);
}

}  // namespace rendo::platform
