/*
 * Tests the POSIX named mutex: CreateNamedMutex returns an owning object, or null while the name
 * is held, and NamedMutexExists tells whether a name is held. XDG_RUNTIME_DIR points at a fresh
 * temp folder for each test, and one test checks that looking at a name leaves that folder empty.
 * A forked Holder takes a name from another process; killing it shows that the name is freed
 * without any cleanup in the holder.
 */
#include "platform/NamedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/TestSupport.h"

namespace rendo::platform {
namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    // dir is declared first, so it exists when runtime reads its path and is removed only after
    // the variable is restored.
    test::TempDir dir;
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.str()};
};

// A child process that holds the mutex until it is killed.
class Holder {
public:
    // The child takes the mutex and sends one byte, y or n, then waits to be killed; the parent
    // blocks on read for that byte, so held() is settled when the constructor returns.
    explicit Holder(const char* name) {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("pipe");
        // If fork fails, pid_ is -1: read finds the pipe closed, held() is false and Kill does
        // nothing.
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            auto mutex = CreateNamedMutex(name);
            const char ok = mutex ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            // The child never returns into the test code; only the SIGKILL from Kill ends it.
            for (;;) pause();
        }
        close(ready[1]);
        char ok = 0;
        // Each side has closed the end it does not use, so a child that dies before writing makes
        // read return 0 instead of blocking.
        held_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~Holder() { Kill(); }
    bool held() const { return held_; }
    // Ends the child the hard way: no destructor runs, only the kernel
    // releases what it held.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // waitpid returns once the child has exited, so its hold is gone before the next check.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Within one process, a second create of a held name returns null; resetting the holder frees the
// name.
TEST_F(NamedMutexTest, HeldWithinTheProcessUntilReleased) {
    EXPECT_FALSE(NamedMutexExists("ORVANE_RENDO"));
    auto first = CreateNamedMutex("ORVANE_RENDO");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "ORVANE_RENDO");
    EXPECT_TRUE(NamedMutexExists("ORVANE_RENDO"));
    EXPECT_FALSE(NamedMutexExists("WESSOM000"));
    EXPECT_EQ(CreateNamedMutex("ORVANE_RENDO"), nullptr);
    // The refused attempt and the looks leave the holder's lock in place.
    EXPECT_TRUE(NamedMutexExists("ORVANE_RENDO"));

    first.reset();
    EXPECT_FALSE(NamedMutexExists("ORVANE_RENDO"));
    EXPECT_NE(CreateNamedMutex("ORVANE_RENDO"), nullptr);
}

// After SIGKILL the name is free again; this process then takes it, and a new child is refused.
TEST_F(NamedMutexTest, AnotherProcessIsRefusedWhileTheHolderLivesAndFreedWhenItDies) {
    Holder holder("WESSOM000");
    ASSERT_TRUE(holder.held());

    EXPECT_TRUE(NamedMutexExists("WESSOM000"));
    EXPECT_EQ(CreateNamedMutex("WESSOM000"), nullptr);
    EXPECT_TRUE(NamedMutexExists("WESSOM000"));
    EXPECT_FALSE(NamedMutexExists("WESSOM_TOOLS"));

    holder.Kill();
    EXPECT_FALSE(NamedMutexExists("WESSOM000"));
    auto mine = CreateNamedMutex("WESSOM000");
    EXPECT_NE(mine, nullptr);
    // The other way round: a child cannot take what this process holds.
    Holder late("WESSOM000");
    EXPECT_FALSE(late.held());
    EXPECT_TRUE(NamedMutexExists("WESSOM000"));
}

TEST_F(NamedMutexTest, LookingAtAnUnusedNameCreatesNothing) {
    EXPECT_FALSE(NamedMutexExists("WESSOM_TOOLS"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A name must be one plain file name: empty, dot, dot-dot, or any with a slash or backslash throws
// std::invalid_argument from both calls.
TEST_F(NamedMutexTest, NamesThatAreNotPlainFileNamesAreRejected) {
    for (const char* name : {"", ".", "..", "a/b", "..\\x"}) {
        EXPECT_THROW(NamedMutexExists(name), std::invalid_argument) << name;
        EXPECT_THROW(CreateNamedMutex(name), std::invalid_argument) << name;
    }
}

}  // namespace
}  // namespace rendo::platform
