#pragma once
// A script file named on the command line (run --script, translate FILE), checked before
// anything runs: it must be UTF-8 text. A NUL byte would end the script there without a word,
// and a UTF-16 file would read as one unterminated statement, so both are refused.

#include <QString>
#include <QStringList>
#include <optional>

namespace qv::cli {

struct ScriptFile {
    enum class Problem { None, Unreadable, NotAScriptFile, NotUtf8Text };
    Problem problem = Problem::None;
    QString message;  // what is wrong and where, naming the file
    QStringList lines;
};

ScriptFile readScriptFile(const QString& path);

// The file's lines for a command that runs or weighs it (run, status); none once the problem
// has been told on standard error.
std::optional<QStringList> readScriptFor(const char* command, const QString& path);

}  // namespace qv::cli
