#include "support/TestSupport.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace rendo::test {

TempDir::TempDir() {
#ifdef _WIN32
    // No mkdtemp: a random name, made only when it was not there.
    std::mt19937_64 random(std::random_device{}() ^
                           std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("rendo-test-" + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
#else
    std::string tmpl = (std::filesystem::temp_directory_path() / "rendo-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
#endif
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* v = std::getenv(name_.c_str())) old_ = v;
    SetEnv(name_, value);
}

ScopedEnv::~ScopedEnv() {
    SetEnv(name_, old_);
}

RecordingMessenger::RecordingMessenger() : previous_(SetMessenger(this)) {}

RecordingMessenger::~RecordingMessenger() {
    SetMessenger(previous_);
}

MessageReply RecordingMessenger::Show(const Message& message) {
    messages_.push_back(message);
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
#ifdef _WIN32
    FILE* p = _popen(command.c_str(), "rb");
#else
    FILE* p = popen(command.c_str(), "r");
#endif
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
#ifdef _WIN32
    return _pclose(p);
#else
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace rendo::test
