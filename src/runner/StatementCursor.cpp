/*
 * Walks a script with a cursor that prepares one statement at a time, and collects the statements
 * into a list.
 */
#include "runner/StatementCursor.h"

namespace qv {

PreparedStatement StatementCursor::next() {
    PreparedStatement st = prepareStatement(lines_, position_, ctx_);
    // The position moves only after prepareStatement returns, so a throw leaves the cursor where
    // it was.
    position_ = st.lastLine + 1;
    return st;
}

QList<PreparedStatement> prepareScript(const QStringList& lines, const PreparationContext& ctx) {
    QList<PreparedStatement> statements;
    StatementCursor cursor(lines, ctx);
    try {
        while (!cursor.atEnd()) statements.append(cursor.next());
    } catch (const Error& e) {
        // Only an unterminated final statement ends the list quietly; every other error
        // propagates.
        if (e.code() != ErrorCode::UnterminatedStatement) throw;
    }
    return statements;
}

}  // namespace qv
