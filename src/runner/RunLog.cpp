#include "runner/RunLog.h"

#include <QFileInfo>

#include "core/CodePage.h"

namespace qv {

RunLog::RunLog() = default;

RunLog::~RunLog() {
    if (file_.isOpen()) file_.close();
}

bool RunLog::create(const QString& path) {
    if (file_.isOpen()) file_.close();
    path_ = path;
    lines_ = 0;
    file_.setFileName(path);
    // Unbuffered: each line reaches the system at once, and a failed write reports the
    // system's reason for it.
    if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return true;
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) return false;
    throw Error(ErrorCode::LogNotWritten, {existing.absoluteFilePath(), file_.errorString()});
}

void RunLog::writeLine(const QString& line) {
    if (!file_.isOpen()) throw Error(ErrorCode::LogNotOpen, {path_});
    QByteArray bytes = toCodePage(line);
    bytes += "\r\n";
    // A nearly full disk takes part of a line without an error; writing the rest then fails
    // with the reason.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = file_.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) throw Error(ErrorCode::LogNotWritten, {path_, file_.errorString()});
        written += n;
    }
    ++lines_;
}

void RunLog::close() {
    if (!file_.isOpen()) return;
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        throw Error(ErrorCode::LogNotWritten, {path_, file_.errorString()});
}

namespace {

const QString kLogPrefix = QStringLiteral("LogExecucao_");
const QString kLogSuffix = QStringLiteral(".txt");
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmsszzz");

}  // namespace

QString logFileName(const QDateTime& when) {
    return kLogPrefix + when.toString(kStampFormat) + kLogSuffix;
}

QString nextLogFileName(const QString& name) {
    if (!name.startsWith(kLogPrefix) || !name.endsWith(kLogSuffix)) return {};
    const QString stamp = name.sliced(kLogPrefix.size()).chopped(kLogSuffix.size());
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(stamp.mid(8), QStringLiteral("HHmmsszzz"));
    if (stamp.size() != 17 || !date.isValid() || !time.isValid()) return {};
    // Counted apart from any time zone: the name is a label, and a clock change must not
    // lead back to a name taken.
    return logFileName(QDateTime(date, time, Qt::UTC).addMSecs(1));
}

QString logPath(Language language, const QString& fileName, const QString& executablePath) {
    if (language != Language::Spanish) return fileName;
    return QFileInfo(executablePath).absolutePath() + QLatin1Char('/') + fileName;
}

}  // namespace qv
