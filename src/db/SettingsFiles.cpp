#include "db/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/CodePage.h"
#include "core/Text.h"
#include "core/WindowsPath.h"
#include "db/PasswordScrambling.h"

namespace qv::db {

namespace {

constexpr qsizetype kUpdateFolderLength = 200;
constexpr qsizetype kOracleUserLength = 100;
constexpr qsizetype kFirebirdSwitchLength = 5;
constexpr qint64 kLargestSettingsFile = 1 << 20;

// The text after the first "=", or the whole line when it has none.
QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(QChar('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

// The whole line is searched, case-sensitively; any other word means SQL Server.
DatabaseKind kindOf(const QString& line) {
    if (contains(line, QStringLiteral("INTERBASE"))) return DatabaseKind::Firebird;
    if (contains(line, QStringLiteral("ORACLE"))) return DatabaseKind::Oracle;
    if (contains(line, QStringLiteral("DB2"))) return DatabaseKind::Db2;
    return DatabaseKind::SqlServer;
}

// The folder is written on Windows and may hold backslashes, and end in one.
QString passwordFileIn(const QString& updateFolder) {
    return pathFromWindows(updateFolder + QStringLiteral("/senhabd.dat"));
}

void readPasswordFile(ConnectionSettings& settings) {
    if (settings.updateFolder.isEmpty()) return;
    const QString fileName = passwordFileIn(settings.updateFolder);
    if (!QFileInfo::exists(fileName)) return;
    const QStringList lines = readSettingsFileLines(fileName);
    settings.password = descramblePassword(lines.isEmpty() ? QString() : lines.first());
}

// A file's name in a message, with the separators the user's system writes.
QString shownName(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// A settings file is a few lines; a device, a pipe or a huge file would be read without end or
// fill the memory before anything could be said about it.
void refuseWhatIsNoSettingsFile(const QFileInfo& info, const QString& fileName) {
    if (info.isDir()) throw Error(ErrorCode::SettingsFileIsFolder, {shownName(fileName)});
    if (!info.isFile()) throw Error(ErrorCode::SettingsFileNotRegular, {shownName(fileName)});
    if (info.size() > kLargestSettingsFile)
        throw Error(ErrorCode::SettingsFileTooLarge, {shownName(fileName)});
}

QByteArray readSettingsBytes(const QString& fileName) {
    refuseWhatIsNoSettingsFile(QFileInfo(fileName), fileName);
    QFile file(fileName);
    const auto unreadable = [&] {
        return Error(ErrorCode::SettingsFileUnreadable, {shownName(fileName), file.errorString()});
    };
    if (!file.open(QIODevice::ReadOnly)) throw unreadable();
    // Read no further than the limit: the file may have grown since it was measured.
    const QByteArray bytes = file.read(kLargestSettingsFile + 1);
    if (file.error() != QFileDevice::NoError) throw unreadable();
    if (bytes.size() > kLargestSettingsFile)
        throw Error(ErrorCode::SettingsFileTooLarge, {shownName(fileName)});
    return bytes;
}

// Text-file lines: CR LF, CR or LF ends one; a NUL ends the text as it does for a string.
QStringList settingsLines(const QByteArray& bytes) {
    return splitListText(fromCodePageOrWindows1252(bytes));
}

// Without a database every connection fails with a message about an empty file name; bytes
// that are no settings text say why.
Error missingDatabase(const QString& fileName, const QByteArray& bytes) {
    if (utf16ByteOrder(bytes) != Utf16ByteOrder::None)
        return Error(ErrorCode::SettingsFileIsUtf16, {shownName(fileName)});
    if (bytes.contains('\0'))
        return Error(ErrorCode::SettingsFileHasNulBytes, {shownName(fileName)});
    return Error(ErrorCode::SettingsFileNamesNoDatabase, {shownName(fileName)});
}

}  // namespace

bool refusesFile(const Error& error) {
    return error.code() == ErrorCode::SettingsFileTooLarge ||
           error.code() == ErrorCode::SettingsFileNotRegular;
}

QStringList readSettingsFileLines(const QString& fileName) {
    return settingsLines(readSettingsBytes(fileName));
}

// A line may hold several keys, and each of them takes effect.
void applySettingsLine(ConnectionSettings& settings, const QString& line) {
    if (trim(line).startsWith(QStringLiteral("//"))) return;
    if (contains(line, QStringLiteral("BANCODADOS"))) settings.kind = kindOf(line);
    if (contains(line, QStringLiteral("DATABASE"))) settings.database = valueOf(line);
    if (contains(line, QStringLiteral("DIRATUALIZACAO")))
        settings.updateFolder = valueOf(line).left(kUpdateFolderLength);
    if (contains(line, QStringLiteral("[USUARIO_ORACLE]")))
        settings.oracleUser = valueOf(line).left(kOracleUserLength);
    if (contains(line, QStringLiteral("[USUARIOPADRAOFIREBIRD]")) &&
        upperAscii(trim(valueOf(line).left(kFirebirdSwitchLength))) == QLatin1String("NAO"))
        settings.defaultFirebirdUser = false;
}

ConnectionSettings readSettings(const QString& startFolder) {
    ConnectionSettings settings;
    const QString fileName = startFolder + QStringLiteral("conexao.dat");
    if (!QFileInfo::exists(fileName)) return settings;
    try {
        const QByteArray bytes = readSettingsBytes(fileName);
        for (const QString& line : settingsLines(bytes)) applySettingsLine(settings, line);
        if (trim(settings.database).isEmpty()) throw missingDatabase(fileName, bytes);
        readPasswordFile(settings);
    } catch (const Error& e) {
        throw SettingsError(e, settings);
    }
    return settings;
}

}  // namespace qv::db
