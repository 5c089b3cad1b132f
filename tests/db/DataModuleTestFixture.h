// What the data-module and error-reporter tests share: a private copy of the
// environment, a log folder, recorded messages and a fresh terminating flag.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "support/TestSupport.h"

namespace rendo::test {

// Restores the process-wide records and the reporter's state.
class ScopedDbEnvironment {
public:
    // Copies both process-wide records before changing them, so the destructor can restore them.
    // The log folder and the program's parent folder are pointed into a temporary folder, so every
    // report written during a test lands there.
    ScopedDbEnvironment() : env_(AppEnvironment()), info_(ProductInfo()) {
        ClearDbTerminating();
        // A terminate request only increments terminateRequests instead of ending the process, so
        // tests can count how many were made.
        SetTerminateRequest([this] { ++terminateRequests; });
        AppEnvironment().logFolder = (logDir_ / "log").string();
        AppEnvironment().exeParentFolder = logDir_.str();
        // Created up front because reports write into it; a test that wants an unwritable log
        // points logFolder somewhere else.
        std::filesystem::create_directories(logDir_ / "log");
    }
    // Clears the hook first, because it captures this object and must not be called once the
    // object is gone. It then resets the terminating flag and puts back the saved records.
    ~ScopedDbEnvironment() {
        SetTerminateRequest(nullptr);
        ClearDbTerminating();
        AppEnvironment() = env_;
        ProductInfo() = info_;
    }
    std::filesystem::path logFolder() const { return logDir_ / "log"; }
    std::filesystem::path homeFolder() const { return logDir_.path(); }

    int terminateRequests = 0;

private:
    AppEnvironmentRec env_;
    TAppInfoRec info_;
    TempDir logDir_;
};

// The lines of a CR LF text file.
inline std::vector<std::string> CrLfLines(const std::filesystem::path& file) {
    // Splits on CR LF only, so a lone CR stays inside a line. A final line without a terminator is
    // kept, and a trailing CR LF adds no empty line. For example "a\r\nb" gives a and b, "a\r\n"
    // gives only a, and an empty file gives no lines.
    std::string bytes = ReadFileBytes(file);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(bytes.substr(start, at - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// A system folder and one data set made through the given path, with the
// environment pointing at them: stand-alone for the embedded engine,
// client/server on "localhost" for the server.
class DataModuleDbTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        if (IsSkipped()) return;
        AppEnvironmentRec& env = AppEnvironment();
        // The server path runs in client/server mode against localhost, and the embedded path runs
        // stand-alone with no host. Both log on with the service login for their path.
        const bool server = GetParam() == FbPath::Server;
        env.connectionMode = server ? ConnectionMode::ClientServer : ConnectionMode::StandAlone;
        env.hostName = server ? "localhost" : "";
        FbLogin login = FbServiceLogin(GetParam());
        env.dbUser = login.user;
        env.dbPassword = login.password;
        env.groupId = 10000;
        systemFolder_ = dir_ / "data";
        // The data set sits at data/0001, the shape FindDataListRec reads as 1 and 0.
        dataFolder_ = systemFolder_ / "0001";
        MakeFolder(systemFolder_);
        MakeFolder(dataFolder_);
        env.systemFolder = systemFolder_.string();
        env.dataFolder = dataFolder_.string();
        MakeDatabase(systemFolder_ / ProductInfo().dataDefFile, SystemTables());
        MakeDatabase(dataFolder_ / ProductInfo().dataFile, UserTables());
    }

    // Permissions are replaced with all bits, so whichever process creates the database files is
    // able to write in the folder.
    static void MakeFolder(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::all,
                                     std::filesystem::perm_options::replace);
    }

    void MakeDatabase(const std::filesystem::path& file, const std::vector<std::string>& sql) {
        FbAttachment db;
        db.Create(Connection(file), FbTestLogin());
        Exec(db, sql);
        db.Close();
    }

    // The two procedures give fixed answers: LONGTOSHORTFILENAME returns its input unchanged, and
    // FILEOPERATION returns 1 only for FEXIST on the path 'there'. This makes server file results
    // predictable.
    static std::vector<std::string> SystemTables() {
        return {
            "CREATE TABLE DATALIST (REC INTEGER NOT NULL, GROUPID INTEGER NOT NULL, "
            "PASNAME VARCHAR(127))",
            "CREATE PROCEDURE LONGTOSHORTFILENAME (LONGNAME VARCHAR(255)) RETURNS "
            "(SHORTNAME VARCHAR(255)) AS BEGIN SHORTNAME = LONGNAME; SUSPEND; END",
            "CREATE PROCEDURE FILEOPERATION (MODE VARCHAR(10), FILEPATH1 VARCHAR(255), "
            "FILEPATH2 VARCHAR(255)) RETURNS (WBOOL INTEGER) AS BEGIN "
            "WBOOL = IIF(MODE = 'FEXIST' AND FILEPATH1 = 'there', 1, 0); SUSPEND; END",
        };
    }

    static std::vector<std::string> UserTables() {
        return {
            "CREATE TABLE ACCVERSION (REC INTEGER NOT NULL PRIMARY KEY, MAJOR INTEGER, "
            "MINOR1 INTEGER, MINOR2 INTEGER)",
            "CREATE TABLE SISETUMST (SCODE VARCHAR(4) NOT NULL PRIMARY KEY, "
            "SIWAKECOUNT INTEGER DEFAULT 0 NOT NULL)",
            "CREATE TABLE SIWAKE (REC INTEGER NOT NULL PRIMARY KEY, SCODE VARCHAR(4), "
            "DELFLG INTEGER, TAISHAKU INTEGER)",
        };
    }

    // Runs statements on the data set through its own attachment, which is opened and closed
    // within the call.
    void ExecUser(const std::vector<std::string>& sql) {
        FbAttachment db;
        db.Open(Connection(dataFolder_ / ProductInfo().dataFile), FbTestLogin());
        Exec(db, sql);
        db.Close();
    }

    ScopedDbEnvironment scope_;
    std::filesystem::path systemFolder_, dataFolder_;
};

}  // namespace rendo::test
