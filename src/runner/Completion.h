#pragma once
// The end of a run that worked through its last line: the limit settled, the reconnect or the
// Oracle trigger recompilation, the memo and cursor reset, the end message, the log closed and,
// in Spanish, opened for the user.

#include <QString>
#include <stdexcept>

namespace qv {

class Principal;
struct RunState;

// The log could not be opened for the user; its message is sPvMsgErroAbrirLog.
class OpenLogError : public std::runtime_error {
  public:
    explicit OpenLogError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

void completeRun(Principal& frm, RunState& run);

// Lists the statements that recompile the connected user's invalid triggers.
QString invalidTriggersSql();

}  // namespace qv
