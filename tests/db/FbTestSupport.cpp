#include "db/FbTestSupport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace rendo::test {

namespace {

// Used only by the reachability probe; the connection strings built below name no port.
constexpr const char* kServerPort = "3050";

}  // namespace

std::string FbPathName(FbPath path) {
    return path == FbPath::Embedded ? "Embedded" : "Server";
}

std::string FbServerHost() {
    const char* host = std::getenv("RENDO_FB_HOST");
    return (host && *host) ? host : "127.0.0.1";
}

std::string FbServerProblem() {
    std::string host = FbServerHost();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), kServerPort, &hints, &found) != 0)
        return "Firebird server host " + host + " is unknown";
    bool connected = false;
    // Stops at the first address that accepts a connection; each socket is closed at once, since
    // only the answer matters.
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd < 0) continue;
        connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    if (connected) return {};
    return std::string("Firebird server on ") + host + ":" + kServerPort + " does not answer";
}

bool FbServerReachable() {
    return FbServerProblem().empty();
}

FbLogin FbTestLogin() {
    return {"MARDEL", "tolvin"};
}

FbLogin FbServiceLogin(FbPath path) {
    if (path == FbPath::Embedded) return {"SYSDBA", ""};
    return FbTestLogin();
}

std::string FbConnection(FbPath path, const std::filesystem::path& file) {
    if (path == FbPath::Embedded) return file.string();
    return FbServerHost() + ":" + file.string();
}

std::string FbServiceManager(FbPath path) {
    if (path == FbPath::Embedded) return "service_mgr";
    return FbServerHost() + ":service_mgr";
}

FbTempDir::FbTempDir() {
    namespace fs = std::filesystem;
    // perms::all with replace sets rwx for everyone and clears the sticky bit, so files the server
    // creates can be removed along with the folder.
    fs::permissions(dir_.path(), fs::perms::all, fs::perm_options::replace);
}

void OpenUpFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
                    fs::perm_options::replace);
}

void FbDatabaseTest::SetUp() {
    if (GetParam() == FbPath::Server) RENDO_REQUIRE_FB_SERVER();
    file_ = dir_ / "books.fdb";
}

void FbDatabaseTest::CreateDatabase(FbAttachment& db) const {
    db.Create(Connection(), FbTestLogin());
}

}  // namespace rendo::test
