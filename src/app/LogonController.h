// The operator logon without its window: the logon box and the batch road
// both hand it the connection mode, the operator code and the password, and
// act on the outcome. Every message goes through ShowMessage.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "env/ConnectionMode.h"

namespace rendo {

// What the caller does after an attempt.
enum class LogonOutcome {
    LoggedOn,  // close with OK: the operator is logged on
    TryAgain,  // stay open: the user may correct the input and retry
    Abandon,   // close with cancel: the program ends
};

struct LogonResult {
    LogonOutcome outcome = LogonOutcome::TryAgain;
    // The code or password was refused: the focus goes to the code field.
    bool focusOperatorCode = false;
};

// Input limits of the logon box; longer input is refused the same way here.
inline constexpr std::size_t kOperatorCodeMaxChars = 9;
inline constexpr std::size_t kPasswordMaxChars = 16;

// The operator code as typed: its integer value, 0 when it is not one.
int OperatorCodeValue(std::string_view text);

class TLogonController {
public:
    // appTitleUtf8 is the application title the messages name. Selects the
    // connection mode saved in the settings file.
    explicit TLogonController(std::string appTitleUtf8);

    // "<title> を利用するには、"
    std::string PromptText() const;

    // Stand-alone or client/server (any other mode selects stand-alone);
    // AppEnvironment().connectionMode follows.
    ConnectionMode mode() const { return mode_; }
    void SelectMode(ConnectionMode mode);
    // The server settings can be changed only for client/server.
    bool serverSettingsEnabled() const { return mode_ == ConnectionMode::ClientServer; }

    // One attempt. The password is UTF-8 as typed; it is handed to the
    // system database as Shift_JIS and kept nowhere.
    LogonResult Logon(std::string_view operatorCodeText, std::string_view passwordUtf8);

    // Set by a successful logon: the operator may manage personal numbers.
    bool personalNumberManager() const { return personalNumberManager_; }

private:
    bool CheckConnectionSettings();
    bool OpenSystemDatabase();
    void ReadOperator(int loginCode);
    LogonResult Fail(const std::string& detail);

    std::string appTitle_;
    ConnectionMode mode_ = ConnectionMode::StandAlone;
    bool personalNumberManager_ = false;
};

}  // namespace rendo
