// Small helpers shared by the tests.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/Message.h"

namespace rendo::test {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or with nullopt unsets) an environment variable for the object's life.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Records every message shown while installed and answers from a queue
// (setNextAnswer), otherwise as Enter would. The agreement check box is
// answered from its own queue (setNextAgreement), otherwise left as it was.
class RecordingMessenger : public IMessenger {
public:
    RecordingMessenger();
    ~RecordingMessenger() override;
    MessageReply Show(const Message& message) override;
    void setNextAnswer(int answer) { answers_.push_back(answer); }
    void setNextAgreement(bool checked) { agreements_.push_back(checked); }
    const std::vector<Message>& messages() const { return messages_; }
    // The texts only, for compact expectations.
    std::vector<std::string> texts() const;
    // Whether a message holding part was shown.
    bool shown(const std::string& part) const;
    void clear() { messages_.clear(); }

private:
    IMessenger* previous_;
    std::vector<Message> messages_;
    std::deque<int> answers_;
    std::deque<bool> agreements_;
};

// Runs a shell command and collects what it writes on standard output; the
// exit status, or -1 when it did not run or end normally.
int RunCommand(const std::string& command, std::string& output);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// CI=true: what the tests need (a database server, a display, root) is part
// of the run, and a test without it fails instead of being skipped.
bool InCi();

}  // namespace rendo::test

// Skips the test for why, or fails it in CI; hint (how to provide what is
// missing) is added to the skip only.
#define RENDO_SKIP_OR_FAIL_IN_CI(why, hint)         \
    do {                                            \
        if (::rendo::test::InCi()) FAIL() << (why); \
        GTEST_SKIP() << (why) << (hint);            \
    } while (0)
