// Where the books lie, as the logon chose it. The settings file
// (APPLICATION/CONNECT), the rebuild marker and the data-information object
// keep it as a number; ConnectionModeOf and ConnectionModeNumber are the one
// crossing between the number and the mode.
#pragma once

namespace rendo {

enum class ConnectionMode : int {
    StandAlone = 0,    // this computer's data (and shared areas on network drives)
    ClientServer = 1,  // the data on a database server
    // A server mode of the accounting product; this program never chooses
    // it, but its file operations treat it as client/server.
    ProductServer = 2,
};

// Every number is kept: a mode this program does not know stays unknown,
// and is refused where a mode must be known.
constexpr ConnectionMode ConnectionModeOf(int number) {
    return static_cast<ConnectionMode>(number);
}

constexpr int ConnectionModeNumber(ConnectionMode mode) {
    return static_cast<int>(mode);
}

// The modes whose files only the database server reaches.
constexpr bool FilesOnServer(ConnectionMode mode) {
    return mode == ConnectionMode::ClientServer || mode == ConnectionMode::ProductServer;
}

}  // namespace rendo
