// The Windows side of the single-instance lock: a named mutex of the session.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/NamedMutex.h"

namespace rendo::platform {
namespace {

// The child reads the mutex name from this variable. Holder sets it only around CreateProcessW, so
// the tests run by the parent itself never see it.
constexpr const char* kHoldVariable = "RENDO_TEST_HOLD_MUTEX";

// Run in a child of its own (see Holder): holds the mutex until killed.
TEST(NamedMutexWin32Child, HoldsTheNamedMutex) {
    // In an ordinary run the variable is unset and the test skips. It does its work only when
    // Holder starts this program with a filter naming it.
    const char* name = std::getenv(kHoldVariable);
    if (!name) GTEST_SKIP() << "only as the holder of another test";
    auto mutex = CreateNamedMutex(name);
    ASSERT_NE(mutex, nullptr);
    // The child sleeps for good while holding the mutex. Only Holder::Kill ends it, and ending the
    // process is what makes the system release the mutex.
    for (;;) Sleep(1000);
}

// This test program run again as a child that takes the mutex.
class Holder {
public:
    // Waits until NamedMutexExists reports the name, the child exits, or 60 seconds pass,
    // whichever is first. Running out of time does not throw; the test's ASSERT_TRUE reports it
    // instead.
    explicit Holder(const std::string& name) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) +
                               L"\" --gtest_filter=NamedMutexWin32Child.HoldsTheNamedMutex";
        // The child takes a copy of this environment when it is created, because the environment
        // argument is nullptr. The variable is cleared straight after, whether or not the start
        // worked.
        SetEnvironmentVariableA(kHoldVariable, name.c_str());
        STARTUPINFOW start{};
        start.cb = sizeof start;
        const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                            CREATE_NO_WINDOW, nullptr, nullptr, &start, &process_);
        SetEnvironmentVariableA(kHoldVariable, nullptr);
        if (!started) throw std::runtime_error("cannot start the holder");
        // Only the process handle is needed, so the thread handle is closed at once.
        CloseHandle(process_.hThread);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Each 50 ms wait on the process both paces the polling and ends the loop early if the
        // child has already exited.
        while (!NamedMutexExists(name) && std::chrono::steady_clock::now() < deadline &&
               WaitForSingleObject(process_.hProcess, 50) == WAIT_TIMEOUT) {
        }
    }
    ~Holder() { Kill(); }
    // The hard way: nothing of the child's own runs, only the system
    // releases what it held.
    void Kill() {
        // Nulling the handle below lets Kill run twice: once from the test and again from the
        // destructor.
        if (!process_.hProcess) return;
        TerminateProcess(process_.hProcess, 9);
        // Waiting for the process to be gone means the system has released its mutex before the
        // caller checks for it.
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hProcess);
        process_.hProcess = nullptr;
    }

private:
    PROCESS_INFORMATION process_{};
};

TEST(NamedMutexWin32Test, HeldWithinTheProcessUntilReleased) {
    // The process id in the name keeps parallel runs of this test program from meeting on one
    // mutex.
    const std::string name = "ORVANE_RENDO_TEST_" + std::to_string(GetCurrentProcessId());
    EXPECT_FALSE(NamedMutexExists(name));
    auto first = CreateNamedMutex(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), name);
    EXPECT_TRUE(NamedMutexExists(name));
    // While the first object is held, a second create fails even inside the same process.
    EXPECT_EQ(CreateNamedMutex(name), nullptr);
    first.reset();
    EXPECT_FALSE(NamedMutexExists(name));
    EXPECT_NE(CreateNamedMutex(name), nullptr);
}

TEST(NamedMutexWin32Test, ASecondInstanceIsRefusedUntilTheFirstEnds) {
    // A different prefix from the test above, so the two names never clash within one process.
    const std::string name = "ORVANE_RENDO_CHILD_" + std::to_string(GetCurrentProcessId());
    Holder holder(name);
    ASSERT_TRUE(NamedMutexExists(name));
    EXPECT_EQ(CreateNamedMutex(name), nullptr);
    // The child is ended without running any of its own code, much as a crash would end it.
    holder.Kill();
    EXPECT_FALSE(NamedMutexExists(name));
    EXPECT_NE(CreateNamedMutex(name), nullptr);
}

TEST(NamedMutexWin32Test, OnlyPlainNames) {
    // Both functions reject every one of these names: the empty name, the two dot names, a name
    // with a backslash prefix, and one with a slash.
    for (const char* name : {"", ".", "..", "Global\\X", "a/b"}) {
        EXPECT_THROW(CreateNamedMutex(name), std::invalid_argument) << name;
        EXPECT_THROW(NamedMutexExists(name), std::invalid_argument) << name;
    }
}

}  // namespace
}  // namespace rendo::platform
