#pragma once
// Reads a script statement by statement, as a run reads it: each statement begins on the line
// after the previous one's terminator. The run, the dry run, the status report and the warnings
// all walk a script through it.

#include <QList>
#include <QStringList>

#include "runner/Preparation.h"

namespace qv {

class StatementCursor {
  public:
    StatementCursor(QStringList lines, const PreparationContext& ctx)
        : lines_(std::move(lines)), ctx_(ctx) {}

    bool atEnd() const { return position_ >= lines_.size(); }
    // The 0-based line the next statement begins on; the number of lines past the last one.
    int position() const { return position_; }

    // Prepares the next statement and moves past its last line. Throws
    // ErrorCode::UnterminatedStatement when the script ends before its terminator; the cursor then
    // stays where it was.
    PreparedStatement next();

  private:
    QStringList lines_;
    PreparationContext ctx_;
    int position_ = 0;
};

// The statements of a script, up to one the script cannot complete (the run and the dry run
// report that one themselves).
QList<PreparedStatement> prepareScript(const QStringList& lines, const PreparationContext& ctx);

}  // namespace qv
