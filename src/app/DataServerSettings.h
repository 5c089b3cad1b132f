// The data-server settings as the dialog edits them: the server's computer
// name and where its data lie. There are no drive letters here, so the place
// is a folder prefix in front of the product's server folder.
#pragma once

#include <string>

#include "env/AppEnvironment.h"

namespace rendo {

struct TDataServerForm {
    std::string computerName;  // UTF-8, as typed
    std::string placePrefix;   // folder in front of the server folder, case kept
    std::string user;
    std::string password;
};

// What stops the OK of the dialog.
enum class DataServerRefusal { None, NoComputerName, NoUser, NoPassword };

// The server folder of the product information, with native separators.
std::string ServerDataFolder();

// The fields for the environment's values (read for client/server): the
// prefix is systemFolder without the server folder at its end (compared
// without case); a folder that does not end in it gives an empty prefix.
TDataServerForm DataServerFormFromEnv(const AppEnvironmentRec& env);

// The first reason to keep the dialog open, for the given connection mode.
DataServerRefusal CheckDataServerForm(const TDataServerForm& form, ConnectionMode connectionMode);
// Its message (UTF-8); empty for None.
std::string DataServerRefusalText(DataServerRefusal refusal);

// The fields into the environment: the host name in lower case (emptied in
// stand-alone mode), the system folder as prefix + server folder with the
// case kept, the database user upper-cased and its password lower-cased.
void ApplyDataServerForm(const TDataServerForm& form, AppEnvironmentRec& env);

// OK of the dialog: checks (showing the refusal, error, Yes), applies and
// saves the settings file's section of the current mode. False keeps the
// dialog open.
bool AcceptDataServerForm(const TDataServerForm& form);

}  // namespace rendo
