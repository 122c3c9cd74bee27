#pragma once
// The run log: one text file per run, in the workstation's code page, CR LF line ends. Every
// failing operation throws an Error at once, so a log that cannot be written ends the run.

#include <QDateTime>
#include <QFile>
#include <QString>

#include "core/Error.h"
#include "core/Language.h"

namespace qv {

class RunLog {
  public:
    RunLog();
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // A new, empty file; false when one of that name exists (another run's log, never
    // replaced).
    [[nodiscard]] bool create(const QString& path);
    void writeLine(const QString& line);
    void close();

    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }
    int linesWritten() const { return lines_; }

  private:
    QFile file_;
    QString path_;
    int lines_ = 0;
};

// "LogExecucao_" + the local time as yyyymmddHHnnsszzz + ".txt".
QString logFileName(const QDateTime& when);
// The name of the millisecond after `name`'s, for a name taken already; empty when `name` is
// not a log name.
QString nextLogFileName(const QString& name);

// Spanish keeps the log beside the executable; other languages use the working folder.
QString logPath(Language language, const QString& fileName, const QString& executablePath);

}  // namespace qv
