/*
 * Picks the text set for a language and fills its placeholders to make finished messages. The "%s"
 * texts go through formatMessage and the "%1" texts through QString::arg. The remaining helpers
 * append a suffix or choose between a named and an unnamed variant.
 */
#include "core/texts/UserTexts.h"

#include "core/Text.h"
#include "core/texts/Languages.h"

namespace qv::texts {

const UserTexts& userTexts(Language language) {
    // The switch has no default: a value outside the two cases falls out of it to fallbackTexts.
    switch (language) {
        case Language::Portuguese:
            return portugueseTexts();
        case Language::Spanish:
            return spanishTexts();
    }
    return fallbackTexts();
}

// Walks the format, copying the text before each "%s" and then the next argument. For "A%sB%s"
// with {"x"}: the "%s" at 1 gives "Ax" and from becomes 3. No argument is left, so the tail "B%s"
// is appended untouched, giving "AxB%s". The search resumes in the format, never in the output, so
// an argument that holds "%s" is not filled again.
QString formatMessage(const QString& format, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QStringLiteral("%s")); at >= 0 && next < args.size();
         at = format.indexOf(QStringLiteral("%s"), from)) {
        out += format.mid(from, at - from) + args.at(next++);
        from = at + 2;
    }
    return out + format.mid(from);
}

QString wrongDatabaseVersionMessage(const UserTexts& texts, const QString& database,
                                    const QString& script) {
    return formatMessage(texts.wrongDatabaseVersion, {database, script});
}

QString scriptExpiredMessage(const UserTexts& texts, const QString& date) {
    return formatMessage(texts.scriptExpired, {date});
}

QString runFinishedMessage(const UserTexts& texts, const QString& logFileName) {
    // An empty runFinished gives an empty message rather than the bare file name.
    return texts.runFinished.isEmpty() ? QString() : texts.runFinished + logFileName;
}

QString routineNotAvailableMessage(const UserTexts& texts, const QString& routine) {
    return texts.routineNotAvailable.arg(routine);
}

QString notAnIntegerMessage(const UserTexts& texts, const QString& value, int line) {
    return texts.notAnInteger.arg(value) + texts.atStatementLine.arg(line);
}

QString notADateMessage(const UserTexts& texts, const QString& value, int line) {
    return texts.notADate.arg(value) + texts.atStatementLine.arg(line);
}

QString limitRolledBackLine(const UserTexts& texts, qint64 limit) {
    return texts.limitRolledBack.arg(limit);
}

QString missingTerminatorMessage(const UserTexts& texts, int line) {
    return texts.missingTerminator.arg(line);
}

QString statementsNotRecordedLine(const UserTexts& texts, int count, int line, const QString& guid,
                                  const QString& reason) {
    // One multi-argument arg call fills all four placeholders at once, so a GUID or reason that
    // contains "%1" is left as written.
    return texts.statementsNotRecorded.arg(QString::number(count), QString::number(line), guid,
                                           reason);
}

QString ledgerTooNarrowMessage(const UserTexts& texts, int width, int longest, int line) {
    return texts.ledgerTooNarrow.arg(width).arg(longest).arg(line);
}

namespace {

QString holderMessage(const QString& format, const QString& host, qint64 processId,
                      const QString& program, const QDateTime& since) {
    return format.arg(host, QString::number(processId), program,
                      since.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

}  // namespace

QString runLockHeldMessage(const UserTexts& texts, const QString& host, qint64 processId,
                           const QString& program, const QDateTime& since) {
    // An empty host alone chooses the unnamed text; processId, program and since are then ignored.
    if (host.isEmpty()) return texts.runLockHeldUnnamed;
    return holderMessage(texts.runLockHeld, host, processId, program, since);
}

QString runLockUnavailableMessage(const UserTexts& texts, const QString& problem) {
    QString line = problem;
    // Line breaks become spaces, so the server's message keeps runLockUnavailable on one line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texts.runLockUnavailable.arg(trim(line));
}

}  // namespace qv::texts
