// The engine's services manager: which databases are attached, and database
// validation. "service_mgr" reaches the embedded engine of this process,
// "host:service_mgr" the server on host.
#pragma once

#include <string>
#include <vector>

#include "db/FbAttachment.h"

namespace Firebird {
class IService;
}

namespace rendo {

struct FbValidation {
    bool intact = true;              // no damage reported, no output but blanks
    std::vector<std::string> lines;  // the service's output, then its damage summary
};

class FbService {
public:
    FbService() = default;
    // Detaches, swallowing errors.
    ~FbService();
    FbService(const FbService&) = delete;
    FbService& operator=(const FbService&) = delete;

    // All throw EFbError.
    void Attach(const std::string& serviceManager, const FbLogin& login);
    // Detached afterwards even when it throws (e.g. on a lost connection).
    void Detach();
    bool isAttached() const { return handle_ != nullptr; }

    // Paths of the databases the engine has attached, as it names them.
    // The engine answers only an administrator (SYSDBA, or a user with RDB$ADMIN).
    std::vector<std::string> AttachedDatabases();
    // Read-only full validation, ignoring checksums: no repair is attempted.
    // The path is the database as the engine behind the service sees it.
    // Damage is a result, not an error; other failures throw EFbError.
    FbValidation ValidateDatabase(const std::string& database);
    // The engine's own backup of a database into a file, and its restore
    // over a database (replacing it). Paths as the engine behind the service
    // sees them. Both wait for the service to end; failures throw EFbError.
    void Backup(const std::string& database, const std::string& backupFile);
    void Restore(const std::string& backupFile, const std::string& database);

private:
    std::vector<unsigned char> Query(const std::vector<unsigned char>& receive);
    // Appends the output of the running service until it ends.
    void ReadOutput(std::string& output);

    Firebird::IService* handle_ = nullptr;
    // A server's service: its name and the sockets of its connection, which
    // the wait limits cut.
    std::string name_;
    std::vector<int> sockets_;
};

}  // namespace rendo
