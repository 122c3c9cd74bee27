#include "cli/ScriptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdio>

#include "cli/StandardStreams.h"
#include "core/CodePage.h"
#include "core/Text.h"
#include "core/texts/CommandLineTexts.h"

namespace qv::cli {

namespace {

constexpr qint64 kLargestScript = qint64(512) << 20;

// 1-based line of the byte at `offset`, with the breaks the command list is cut at: CR LF,
// lone CR and lone LF are one break each.
int lineOfByte(const QByteArray& bytes, qsizetype offset) {
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes.at(i) == '\r') {
            ++line;
            if (i + 1 < offset && bytes.at(i + 1) == '\n') ++i;
        } else if (bytes.at(i) == '\n') {
            ++line;
        }
    }
    return line;
}

QString byteOrderName(Utf16ByteOrder order) {
    return order == Utf16ByteOrder::LittleEndian ? texts::commandLineTexts().littleEndian
                                                 : texts::commandLineTexts().bigEndian;
}

// Where the first byte sequence that is not UTF-8 begins, as a line. A line break never
// stands inside a UTF-8 sequence, so each line can be checked on its own.
int firstLineNotUtf8(const QByteArray& bytes) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n') ++end;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = utf8(QByteArrayView(bytes).sliced(start, end - start));
        if (utf8.hasError()) return lineOfByte(bytes, start);
        start = end + 1;
    }
    return lineOfByte(bytes, bytes.size());
}

ScriptFile failed(ScriptFile::Problem problem, const QString& message) {
    ScriptFile file;
    file.problem = problem;
    file.message = message;
    return file;
}

ScriptFile refused(const QString& message) {
    return failed(ScriptFile::Problem::NotUtf8Text, message);
}

ScriptFile tooLarge(const QString& name) {
    return failed(ScriptFile::Problem::NotAScriptFile,
                  texts::commandLineTexts().scriptTooLarge.arg(name));
}

// A device or a pipe would be read without end, a huge file would fill the memory first.
std::optional<ScriptFile> refusedBeforeReading(const QFileInfo& info, const QString& name) {
    if (info.exists() && !info.isFile())
        return failed(ScriptFile::Problem::NotAScriptFile,
                      texts::commandLineTexts().scriptNotRegular.arg(name));
    if (info.size() > kLargestScript) return tooLarge(name);
    return std::nullopt;
}

}  // namespace

ScriptFile readScriptFile(const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    if (auto refusal = refusedBeforeReading(QFileInfo(path), name)) return *refusal;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(ScriptFile::Problem::Unreadable,
                      texts::commandLineTexts().scriptUnreadable.arg(name, file.errorString()));
    // No further than the limit: the file may have grown since it was measured.
    const QByteArray bytes = file.read(kLargestScript + 1);
    if (bytes.size() > kLargestScript) return tooLarge(name);
    if (const Utf16ByteOrder order = utf16ByteOrder(bytes); order != Utf16ByteOrder::None)
        return refused(texts::commandLineTexts().scriptIsUtf16.arg(name, byteOrderName(order)));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return refused(
            texts::commandLineTexts().scriptHasNul.arg(name).arg(lineOfByte(bytes, nul)));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return refused(
            texts::commandLineTexts().scriptNotUtf8.arg(name).arg(firstLineNotUtf8(bytes)));
    ScriptFile script;
    script.lines = splitListText(text);
    return script;
}

std::optional<QStringList> readScriptFor(const char* command, const QString& path) {
    const ScriptFile script = readScriptFile(path);
    if (script.problem == ScriptFile::Problem::None) return script.lines;
    writeText(stderr,
              texts::commandLineTexts().commandMessage.arg(QLatin1String(command), script.message));
    return std::nullopt;
}

}  // namespace qv::cli
