// Limits on waiting for a database server. The client library waits for a
// server's reply without any limit of its own (Firebird 3 has no statement
// timeout), so a server that keeps its socket open and answers nothing (a
// hung server, a frozen virtual machine) would hold a run for ever. Every
// call that waits for a server arms a watchdog thread with a limit; when it
// passes, or when the run is cancelled, the watchdog cuts the connection
// and the call ends with a network error, as when the link is lost.
//
// The embedded engine works in this process and is never cut: its calls
// are work, not waits.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace rendo {

class FbAttachment;

// The limit of one wait: ORVANE_DB_WAIT_SECONDS, else five minutes (the
// trial balance's selects on a large data set take their time).
std::chrono::seconds FbWaitLimit();
// What the closing sequence may take on the server after a cancel, a
// passed limit or the closing's start: ORVANE_DB_CLOSE_WAIT_SECONDS, else
// 20 s, never more than FbWaitLimit().
std::chrono::seconds FbClosingLimit();

// The run ends: cuts every wait now and gives every later one, together,
// the closing limit. Safe from any thread (the signal thread calls it).
void CancelFbWaits();
// The closing sequence, for the life of the object: every wait together
// gets the closing limit (unless a cancel set it earlier, which stays).
class FbClosingScope {
public:
    FbClosingScope();
    ~FbClosingScope();
    FbClosingScope(const FbClosingScope&) = delete;
    FbClosingScope& operator=(const FbClosingScope&) = delete;
};
// Tests only: the normal limits again.
void ResetFbWaits();

// True when host names a server (not the embedded engine): "host:path",
// "host/port:path".
bool IsRemoteFbName(const std::string& name);

// One armed wait, for the life of the object.
class FbWait {
public:
    // A call on an open attachment; nothing for an embedded one.
    explicit FbWait(const FbAttachment& attachment);
    // The connection of an attachment or service being made to name, and
    // calls on a service: cut by shutting the sockets it opened.
    // untilCancel: a call that may rightly wait long (a service's output) is
    // cut only by a cancel or the closing limit.
    explicit FbWait(const std::string& name, const std::vector<int>& sockets = {},
                    bool untilCancel = false);
    ~FbWait();
    FbWait(const FbWait&) = delete;
    FbWait& operator=(const FbWait&) = delete;

    // The Internet sockets opened since this wait was armed (a connection's).
    std::vector<int> NewSockets() const;

    struct Armed;

private:
    std::shared_ptr<Armed> armed_;
};

}  // namespace rendo
