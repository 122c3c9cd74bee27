#pragma once
// Sub-commands of quorvane-cli register themselves; main() only dispatches.

#include <QStringList>
#include <functional>
#include <map>
#include <string>

namespace qv::cli {

struct Command {
    std::string summary;  // one line for --help
    std::string usage;    // the full help of the command
    // Arguments after the command's name; returns the exit code.
    std::function<int(const QStringList& args)> run;
};

std::map<std::string, Command>& commands();

struct RegisterCommand {
    RegisterCommand(const std::string& name, Command command) {
        commands()[name] = std::move(command);
    }
};

}  // namespace qv::cli
