#include "runner/RunLog.h"

#include <QFileInfo>

#include "core/CodePage.h"

namespace qv {

RunLog::RunLog() = default;

RunLog::~RunLog() {
    if (file_.isOpen()) file_.close();
}

void RunLog::create(const QString& path) {
    if (file_.isOpen()) file_.close();
    path_ = path;
    lines_ = 0;
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw LogError(
            QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), file_.errorString()));
}

void RunLog::writeLine(const QString& line) {
    if (!file_.isOpen()) throw LogError(QStringLiteral("%1: the log is not open").arg(path_));
    QByteArray bytes = toCodePage(line);
    bytes += "\r\n";
    // Flushed line by line: a run that dies still leaves what went wrong.
    if (file_.write(bytes) != bytes.size() || !file_.flush())
        throw LogError(QStringLiteral("%1: %2").arg(path_, file_.errorString()));
    ++lines_;
}

void RunLog::close() {
    if (!file_.isOpen()) return;
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        throw LogError(QStringLiteral("%1: %2").arg(path_, file_.errorString()));
}

QString logPath(int idioma, const QString& fileName, const QString& executablePath) {
    if (idioma != 2) return fileName;
    return QFileInfo(executablePath).absolutePath() + QLatin1Char('/') + fileName;
}

}  // namespace qv
