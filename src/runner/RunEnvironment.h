#pragma once
// What a run takes from outside the engine: clocks, the pause, the executable's path, the
// workstation's formats, the server date, the translation and the user's request to stop. The
// window and the command line use RunEnvironment::system(); tests replace the pieces they need.

#include <QDateTime>
#include <QString>
#include <functional>

#include "db/DatabaseSession.h"
#include "dialect/TranslateStatement.h"
#include "runner/LocalDates.h"

namespace qv {

using Translator = std::function<dialect::TranslationResult(
    const QString& statement, const dialect::TranslationTarget& target, Catalog& catalog)>;

struct RunEnvironment {
    std::function<QDateTime()> now;               // the workstation's local clock
    std::function<void(int milliseconds)> pause;  // blocks; processes no window messages
                                                  // and ends early on an interruption
    QString executablePath;
    LocalFormats formats;
    std::function<QDateTime(db::DatabaseSession&)> serverDate;
    Translator translate;
    // Asked at every statement boundary: true stops the run.
    std::function<bool()> interrupted = [] { return false; };

    // The real clock, pause, executable, formats, server date, translation and the
    // process-wide interruption request.
    static RunEnvironment system();
};

}  // namespace qv
