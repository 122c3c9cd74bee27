/*
 * Opens a database session through up to two configureConnection calls and turns every failed
 * opening into one readable report. connectDatabase tries the outcome's initial driver, then the
 * fallback, sharing one attempt list between the calls. After a second failure it stores the last
 * error and that list as the outcome's failure, which connectionFailureText renders.
 */
#include "db/Connect.h"

#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"

namespace qv::db {

namespace {

// "1", or "2-4" for a run of attempts that failed alike.
QString attemptNumbers(qsizetype first, qsizetype last) {
    return first == last ? QString::number(first + 1)
                         : QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
}

bool sameFailure(const ConnectionAttempt& a, const ConnectionAttempt& b) {
    return a.driver == b.driver && a.message == b.message;
}

}  // namespace

QString connectionFailureText(const QString& intro, const ConnectionFailure& failure,
                              const texts::UserTexts& texts) {
    // Same layout as the Principal-based version, except the heading comes from the given texts.
    QString text = intro + QChar('\n') + failure.lastMessage;
    const QList<ConnectionAttempt>& attempts = failure.attempts;
    if (attempts.isEmpty()) return text;
    text += QStringLiteral("\n\n") + texts.connectionAttempts;
    for (qsizetype first = 0; first < attempts.size();) {
        qsizetype last = first;
        while (last + 1 < attempts.size() && sameFailure(attempts.at(last + 1), attempts.at(first)))
            ++last;
        QString message = attempts.at(first).message;  // its further lines indented under it
        text += QStringLiteral("\n%1. %2: %3")
                    .arg(attemptNumbers(first, last), attempts.at(first).driver,
                         message.replace(QChar('\n'), QStringLiteral("\n   ")));
        first = last + 1;
    }
    return text;
}

ConnectionOutcome connectDatabase(DatabaseSession& session, const ConnectionSettings& settings) {
    ConnectionOutcome outcome;
    QList<ConnectionAttempt> failed;
    try {
        configureConnection(session, settings, outcome.driver, failed);
        // Success on the first call returns at once with the initial driver and no failure.
        return outcome;
    } catch (const std::exception&) {
    }
    // The outcome keeps Fallback as its driver even when this second call fails too.
    outcome.driver = DriverChoice::Fallback;
    try {
        configureConnection(session, settings, outcome.driver, failed);
    } catch (const std::exception& e) {
        outcome.failure =
            ConnectionFailure{userMessage(e, texts::userTexts(kBuildLanguage)), failed};
    }
    return outcome;
}

}  // namespace qv::db
