#pragma once
// What the commands' option parsers share.

#include <QString>
#include <QStringList>
#include <optional>

namespace qv::cli {

// The value of the switch at args[i], which then points at the value. None, with `error` set
// ("--dir needs a value"), when the switch is the last argument or another switch follows it.
std::optional<QString> switchValue(const QStringList& args, qsizetype& i, QString& error);

}  // namespace qv::cli
