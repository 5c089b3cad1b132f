// The wrappers with the connection to the server lost under them: every
// handle is ended exactly once whatever the client library answers (a second
// release of a freed handle brings the process down), and the library
// serves the next connection. A server that never answers is given up on.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <string>

#include "db/FbAttachment.h"
#include "db/FbError.h"
#include "db/FbService.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "support/FaultProxy.h"

namespace rendo::test {
namespace {

constexpr int kServerPort = 3050;
// What the client library says of a handshake that timed out.
constexpr std::int64_t kConnectRejected = 335544421;  // isc_connect_reject

class FbLostConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RENDO_REQUIRE_FB_SERVER();
        file_ = dir_ / "books.fdb";
        FbAttachment db;
        db.Create(FbConnection(FbPath::Server, file_), FbTestLogin());
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement(db, tr, "CREATE TABLE SIWAKE (REC INTEGER NOT NULL PRIMARY KEY)").Execute();
        tr.Commit();
        tr.Start();
        // More rows than the client fetches ahead in one go.
        FbStatement(db, tr,
                    "INSERT INTO SIWAKE (REC) WITH RECURSIVE N (I) AS (SELECT 0 FROM "
                    "RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 99) "
                    "SELECT A.I * 100 + B.I + 1 FROM N A CROSS JOIN N B")
            .Execute();
        tr.Commit();
        db.Close();
        proxy_ = std::make_unique<FaultProxy>(kServerPort);
    }

    std::string ViaProxy(const std::string& what) const {
        return "127.0.0.1/" + std::to_string(proxy_->port()) + ":" + what;
    }

    // The library still serves a new connection to the same database.
    void ExpectTheServerStillServes() {
        FbAttachment db;
        db.Open(FbConnection(FbPath::Server, file_), FbTestLogin());
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, "SELECT COUNT(*) FROM SIWAKE");
        st.Execute();
        ASSERT_TRUE(st.Fetch());
        EXPECT_EQ(st.getInt64(0), 10000);
        tr.Commit();
        db.Close();
        FbService service;
        service.Attach(FbServiceManager(FbPath::Server), FbServiceLogin(FbPath::Server));
        service.AttachedDatabases();
        service.Detach();
    }

    FbTempDir dir_;
    std::filesystem::path file_;
    std::unique_ptr<FaultProxy> proxy_;
};

// Either way of ending: told to, with any error swallowed as a caller that
// is already reporting one does, or left to the destructor.
enum class Ending { Explicit, Destructor };

class FbLostConnectionEndingTest : public FbLostConnectionTest,
                                   public ::testing::WithParamInterface<Ending> {};

TEST_P(FbLostConnectionEndingTest, AServiceIsDetachedOnce) {
    {
        FbService service;
        service.Attach(ViaProxy("service_mgr"), FbServiceLogin(FbPath::Server));
        service.AttachedDatabases();
        proxy_->Cut();
        EXPECT_THROW(service.AttachedDatabases(), EFbError);
        if (GetParam() == Ending::Explicit) {
            try {
                service.Detach();
            } catch (const EFbError&) {
            }
            EXPECT_FALSE(service.isAttached());
            service.Detach();  // nothing left to detach
        }
    }
    ExpectTheServerStillServes();
}

TEST_P(FbLostConnectionEndingTest, AnAttachmentEndsItsTransactionsAndStatementsOnce) {
    {
        FbAttachment db;
        db.Open(ViaProxy(file_.string()), FbTestLogin());
        FbTransaction reader(db, FbTransactionKind::Snapshot);
        FbTransaction writer(db, FbTransactionKind::ReadCommitted);
        reader.Start();
        writer.Start();
        FbStatement cursor(db, reader, "SELECT REC FROM SIWAKE ORDER BY REC");
        cursor.Execute();
        ASSERT_TRUE(cursor.Fetch());
        FbStatement insert(db, writer, "INSERT INTO SIWAKE (REC) VALUES (0)");
        insert.Execute();

        proxy_->Cut();
        bool fetched = true;
        try {
            while (fetched) fetched = cursor.Fetch();  // the prefetched rows run out
            FAIL() << "the cursor outlived its connection";
        } catch (const EFbError& e) {
            EXPECT_TRUE(IsConnectionLost(e.engineCode())) << e.message();
        }
        EXPECT_THROW(writer.Commit(), EFbError);
        EXPECT_TRUE(writer.active());  // a failed commit stays the owner's
        if (GetParam() == Ending::Explicit) {
            try {
                cursor.Close();
                writer.Rollback();
            } catch (const EFbError&) {
            }
            EXPECT_FALSE(writer.active());
            try {
                db.Close();
            } catch (const EFbError&) {
            }
            EXPECT_FALSE(db.isOpen());
            EXPECT_FALSE(reader.active());
        }
    }
    ExpectTheServerStillServes();
}

INSTANTIATE_TEST_SUITE_P(Endings, FbLostConnectionEndingTest,
                         ::testing::Values(Ending::Explicit, Ending::Destructor),
                         [](const auto& instance) {
                             return instance.param == Ending::Explicit ? "Explicit" : "Destructor";
                         });

// A port that takes connections into its queue and never answers them.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Without a limit the client library would wait for the handshake forever.
TEST(FbSilentServerTest, IsGivenUpOnByAttachmentsAndServices) {
    SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    const std::string host = "127.0.0.1/" + std::to_string(silent.port()) + ":";
    const FbLogin login{"MARDEL", "tolvin"};
    // Both wait at once, so the test takes one limit, not two.
    auto attachment = std::async(std::launch::async, [&] {
        FbAttachment db;
        db.Open(host + "/nowhere/books.fdb", login);
    });
    auto service = std::async(std::launch::async, [&] {
        FbService s;
        s.Attach(host + "service_mgr", login);
    });
    for (auto* f : {&attachment, &service}) {
        try {
            f->get();
            ADD_FAILURE() << "connected to a silent port";
        } catch (const EFbError& e) {
            EXPECT_EQ(e.engineCode(), kConnectRejected) << e.message();
        }
    }
}

}  // namespace
}  // namespace rendo::test
