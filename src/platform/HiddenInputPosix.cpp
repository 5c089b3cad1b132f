/*
 * Turns terminal echo off around one std::getline on standard input, then restores the saved
 * settings. Input that is not a terminal, or whose settings cannot be read, is read with settings
 * untouched.
 */
#include "platform/HiddenInput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace rendo::platform {

std::string ReadHiddenLine() {
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return line;
}

}  // namespace rendo::platform
