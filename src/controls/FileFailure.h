// Failures of file operations as the operator is told of them: in Japanese,
// naming the file, while the system's own (English) text goes to the log.
#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace rendo {

// The reason of a system error as a Japanese phrase (a full disk, a refused
// access, a read-only drive, a quota), or a general one with its number.
std::string FileErrorReason(const std::error_code& ec);

// The log of such errors: "ErrFile.log" in this folder (set at start-up).
void SetFileErrorLogFolder(const std::string& folder);
// Appends a time-stamped line (UTF-8; written in Shift_JIS) to that log.
void LogFileError(const std::string& textUtf8);

// Shows what + the path + the reason as an error and logs the system's text.
void ShowFileFailure(const std::string& whatUtf8, const std::string& path,
                     const std::error_code& ec, const std::string& systemText);

// The text an operator sees for an error caught from a file operation: a
// system error becomes its Japanese reason (its own text logged); other
// errors carry their own text.
std::string OperatorText(const std::exception& e);

// A write of the program's own state (the settings file, an information
// file, the memory file) that failed: shown as ShowFileFailure shows it and
// remembered, so that the run that saw it ends as failed.
void ReportStateWriteFailure(const std::string& whatUtf8, const std::string& path,
                             const std::error_code& ec, const std::string& systemText);
// Whether a state write failed since the process started (or the last clear).
bool StateWriteFailed();
void ClearStateWriteFailed();

}  // namespace rendo
