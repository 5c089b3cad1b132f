/*
 * Each scoped helper undoes in its destructor what its constructor did: the temp folder is
 * removed, the variable restored, the earlier messenger reinstalled. The free functions run shell
 * commands, read and write whole files and detect CI.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rendo::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rendo-test-XXXXXX").string();
    // mkdtemp fills the XXXXXX in place, so the buffer must be writable; the folder name it makes
    // is unique.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
    // left.
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Read before any change, so an absent variable is unset again, not set empty.
    if (const char* v = std::getenv(name_.c_str())) old_ = v;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

RecordingMessenger::RecordingMessenger() : previous_(SetMessenger(this)) {}

RecordingMessenger::~RecordingMessenger() {
    SetMessenger(previous_);
}

MessageReply RecordingMessenger::Show(const Message& message) {
    messages_.push_back(message);
    // Each field defaults independently, and each queue, when not empty, gives up one entry per
    // message.
    MessageReply reply{EnterAnswer(message.buttons), message.agreeChecked};
    if (!answers_.empty()) {
        reply.result = answers_.front();
        answers_.pop_front();
    }
    if (!agreements_.empty()) {
        reply.agreeChecked = agreements_.front();
        agreements_.pop_front();
    }
    return reply;
}

std::vector<std::string> RecordingMessenger::texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages_) out.push_back(m.text);
    return out;
}

bool RecordingMessenger::shown(const std::string& part) const {
    for (const auto& m : messages_)
        if (m.text.find(part) != std::string::npos) return true;
    return false;
}

int RunCommand(const std::string& command, std::string& output) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int status = pclose(p);
    // A command ended by a signal reads -1, not its status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Missing parent folders are made first; trunc replaces an existing file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool InCi() {
    const char* ci = std::getenv("CI");
    // Only the exact value true counts; CI=1 does not.
    return ci && std::string(ci) == "true";
}

}  // namespace rendo::test
