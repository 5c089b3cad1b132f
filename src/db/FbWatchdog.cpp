/*
 * Runs one process-wide watchdog thread that keeps a list of armed waits and cuts those whose
 * deadline passes. Each FbWait shares an Armed record with the thread: its constructor fills the
 * record and arms it, and its destructor disarms it. The thread sleeps until the earliest
 * deadline, then aborts the attachment's operation or shuts the wait's sockets. The first passed
 * limit, a cancel or a closing scope sets or tightens one closing deadline that caps every wait,
 * whether armed then or later. All shared state changes under one mutex.
 */
#include "db/FbWatchdog.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "db/FbAttachment.h"
#include "db/FbStatus.h"
#include "platform/ProcessSockets.h"

namespace rendo {

using Clock = std::chrono::steady_clock;

// Shared with the watchdog thread; deadline and cut change only under its mutex. attachment holds
// a reference that is added when armed and released on disarm.
struct FbWait::Armed {
    Firebird::IAttachment* attachment = nullptr;  // cut by the client library
    std::vector<int> before;                      // connecting: the sockets that were there already
    std::vector<int> sockets;                     // a service's connection
    bool connecting = false;
    Clock::time_point deadline;
    bool untilCancel = false;
    bool cut = false;
};

namespace {

// Falls back when the variable is unset, empty, not all digits or not positive: "45" gives 45 s,
// while "45s" or "0" gives the fallback.
std::chrono::seconds SecondsFrom(const char* variable, std::chrono::seconds fallback) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0) return fallback;
    return std::chrono::seconds(value);
}

class Watchdog {
public:
    static Watchdog& Instance() {
        // Never destroyed: the thread may still wait when the process ends.
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }

    // The deadline is the wait limit from now, or none for untilCancel, and never later than a
    // closing deadline already set. The thread starts on the first arm and is woken so it takes
    // the new deadline into account.
    void Arm(const std::shared_ptr<FbWait::Armed>& armed) {
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        armed->deadline = armed->untilCancel ? Clock::time_point::max() : now + FbWaitLimit();
        if (closingBy_) armed->deadline = std::min(armed->deadline, *closingBy_);
        armed_.push_back(armed);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

    void Disarm(const std::shared_ptr<FbWait::Armed>& armed) {
        std::lock_guard lock(mutex_);
        std::erase(armed_, armed);
        if (armed->attachment) armed->attachment->release();
        // A new connection the server took: it answers again, so the waits
        // after a passed limit get their own limits back.
        if (armed->connecting && !armed->cut && !closingFixed_) closingBy_.reset();
    }

    // Cuts every armed wait at once. cancelled_ keeps the closing deadline in place through
    // EndClosing until Reset.
    void Cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        StartClosing(true);
        for (const auto& armed : armed_) Cut(*armed);
        wake_.notify_all();
    }

    void BeginClosing() {
        std::lock_guard lock(mutex_);
        StartClosing(true);
        wake_.notify_all();
    }

    void EndClosing() {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        closingBy_.reset();
        closingFixed_ = false;
    }

    void Reset() {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
        closingBy_.reset();
        closingFixed_ = false;
    }

private:
    Watchdog() = default;

    // Keeps the earlier of the set and the new closing deadline, so a second call never extends
    // it: with a 20 s limit, set by T+20 and called again at T+5, it stays T+20. fixed stops
    // Disarm from clearing it.
    void StartClosing(bool fixed) {
        const Clock::time_point by = Clock::now() + FbClosingLimit();
        closingBy_ = closingBy_ ? std::min(*closingBy_, by) : by;
        closingFixed_ = closingFixed_ || fixed;
        for (const auto& armed : armed_) armed->deadline = std::min(armed->deadline, *closingBy_);
    }

    void Cut(FbWait::Armed& armed) {
        armed.cut = true;
        if (armed.attachment) {
            // The remote client closes the connection's socket; the call that
            // waits on it ends with a network error.
            fb::QuietStatus status;
            armed.attachment->cancelOperation(&status, fb_cancel_abort);
        }
        std::vector<int> sockets = armed.sockets;
        // A connecting wait knows no socket of its own, so it shuts every Internet socket that was
        // not there when it was armed.
        if (armed.connecting) {
            for (int fd : platform::InetSockets())
                if (std::find(armed.before.begin(), armed.before.end(), fd) == armed.before.end())
                    sockets.push_back(fd);
        }
        for (int fd : sockets) platform::ShutdownSocket(fd);
    }

    // Holds the lock except while waiting; with nothing pending it sleeps until Arm or a cancel
    // wakes it. An expired wait adds no wake-up unless it is still connecting, which is checked
    // again every 100 ms.
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const Clock::time_point now = Clock::now();
            std::optional<Clock::time_point> next;
            for (const auto& armed : armed_) {
                if (armed->deadline <= now) {
                    // A connection is cut again until the call gives up: its
                    // socket may not have been there yet.
                    if (!armed->cut || armed->connecting) Cut(*armed);
                    // The first passed limit gives every other wait the closing limit. It is not
                    // fixed, so a later successful connection lifts it.
                    if (!closingBy_) StartClosing(false);
                    if (armed->connecting)
                        next = std::min(next.value_or(Clock::time_point::max()),
                                        now + std::chrono::milliseconds(100));
                } else {
                    next = std::min(next.value_or(Clock::time_point::max()), armed->deadline);
                }
            }
            if (next)
                wake_.wait_until(lock, *next);
            else
                wake_.wait(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<FbWait::Armed>> armed_;
    // All waits end by then: the run is ending, or a limit passed.
    std::optional<Clock::time_point> closingBy_;
    bool closingFixed_ = false;  // a cancel or the closing sequence
    bool cancelled_ = false;
    std::thread thread_;
};

}  // namespace

std::chrono::seconds FbWaitLimit() {
    static const std::chrono::seconds limit =
        SecondsFrom("ORVANE_DB_WAIT_SECONDS", std::chrono::minutes(5));
    return limit;
}

std::chrono::seconds FbClosingLimit() {
    // Read once; with a wait limit of 10 s the closing limit is 10 s, not 20.
    static const std::chrono::seconds limit = std::min(
        SecondsFrom("ORVANE_DB_CLOSE_WAIT_SECONDS", std::chrono::seconds(20)), FbWaitLimit());
    return limit;
}

void CancelFbWaits() {
    Watchdog::Instance().Cancel();
}

FbClosingScope::FbClosingScope() {
    Watchdog::Instance().BeginClosing();
}

FbClosingScope::~FbClosingScope() {
    Watchdog::Instance().EndClosing();
}

void ResetFbWaits() {
    Watchdog::Instance().Reset();
}

// "srv:/db/a.fdb" and "srv/3051:a.fdb" are remote; "C:\db\a.fdb" (colon at index 1), "/db/x:y" and
// "a.fdb" are not.
bool IsRemoteFbName(const std::string& name) {
    const size_t colon = name.find(':');
    return colon != std::string::npos && colon > 1 && name[0] != '/';
}

// The added reference keeps the handle valid for Cut until Disarm releases it.
FbWait::FbWait(const FbAttachment& attachment) {
    if (!attachment.handle() || !IsRemoteFbName(attachment.database())) return;
    armed_ = std::make_shared<Armed>();
    armed_->attachment = attachment.handle();
    armed_->attachment->addRef();
    Watchdog::Instance().Arm(armed_);
}

FbWait::FbWait(const std::string& name, const std::vector<int>& sockets, bool untilCancel) {
    if (!IsRemoteFbName(name)) return;
    armed_ = std::make_shared<Armed>();
    armed_->untilCancel = untilCancel;
    armed_->sockets = sockets;
    // With no sockets given, the wait is a connection: the Internet sockets present now are kept
    // so the new one can be told apart.
    armed_->connecting = sockets.empty();
    if (armed_->connecting) armed_->before = platform::InetSockets();
    Watchdog::Instance().Arm(armed_);
}

FbWait::~FbWait() {
    if (armed_) Watchdog::Instance().Disarm(armed_);
}

// Empty when not armed. For a wait armed with sockets the snapshot is empty, so every current
// Internet socket is returned.
std::vector<int> FbWait::NewSockets() const {
    std::vector<int> fresh;
    if (!armed_) return fresh;
    for (int fd : platform::InetSockets())
        if (std::find(armed_->before.begin(), armed_->before.end(), fd) == armed_->before.end())
            fresh.push_back(fd);
    return fresh;
}

}  // namespace rendo
