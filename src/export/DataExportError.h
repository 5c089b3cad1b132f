// The one error class of the export: it carries message, detail and code to
// the wizard, which shows message and detail and ends the run as failed.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace rendo {

class EDataExportError : public std::runtime_error {
public:
    // message and detail are UTF-8, ready to be shown.
    EDataExportError(const std::string& message, std::string detail, int code)
        : std::runtime_error(message), detail_(std::move(detail)), code_(code) {}

    std::string Message() const { return what(); }
    const std::string& Detail() const { return detail_; }
    int Code() const { return code_; }
    // The text of the error box that reports it: message and detail, a line
    // each.
    std::string ShownText() const { return Message() + "\r" + detail_ + "\r"; }

private:
    std::string detail_;
    int code_;
};

}  // namespace rendo
