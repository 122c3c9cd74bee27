#include "db/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/CodePage.h"
#include "core/Text.h"
#include "core/WindowsPath.h"
#include "core/texts/UserTexts.h"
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

void readPasswordFile(ConnectionSettings& settings, Language language) {
    if (settings.updateFolder.isEmpty()) return;
    const QString fileName = passwordFileIn(settings.updateFolder);
    if (!QFileInfo::exists(fileName)) return;
    const QStringList lines = readSettingsFileLines(fileName, language);
    settings.password = descramblePassword(lines.isEmpty() ? QString() : lines.first());
}

// A file's name in a message, with the separators the user's system writes.
QString shownName(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// A settings file is a few lines; a device, a pipe or a huge file would be read without end or
// fill the memory before anything could be said about it.
void refuseWhatIsNoSettingsFile(const QFileInfo& info, const QString& fileName,
                                const texts::UserTexts& texts) {
    if (info.isDir()) throw DbError(texts.settingsFileIsFolder.arg(shownName(fileName)));
    if (!info.isFile())
        throw SettingsFileRefused(texts.settingsFileNotRegular.arg(shownName(fileName)));
    if (info.size() > kLargestSettingsFile)
        throw SettingsFileRefused(texts.settingsFileTooLarge.arg(shownName(fileName)));
}

QByteArray readSettingsBytes(const QString& fileName, Language language) {
    const texts::UserTexts& texts = texts::userTexts(language);
    refuseWhatIsNoSettingsFile(QFileInfo(fileName), fileName, texts);
    QFile file(fileName);
    const auto unreadable = [&] {
        return DbError(texts.settingsFileUnreadable.arg(shownName(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly)) throw unreadable();
    // Read no further than the limit: the file may have grown since it was measured.
    const QByteArray bytes = file.read(kLargestSettingsFile + 1);
    if (file.error() != QFileDevice::NoError) throw unreadable();
    if (bytes.size() > kLargestSettingsFile)
        throw SettingsFileRefused(texts.settingsFileTooLarge.arg(shownName(fileName)));
    return bytes;
}

// Text-file lines: CR LF, CR or LF ends one; a NUL ends the text as it does for a string.
QStringList settingsLines(const QByteArray& bytes) {
    return splitListText(fromCodePageOrWindows1252(bytes));
}

// Why the bytes are no settings text, or empty when they may be one.
QString undecodableReason(const QByteArray& bytes, const texts::UserTexts& texts) {
    if (utf16ByteOrder(bytes) != Utf16ByteOrder::None) return texts.settingsFileIsUtf16;
    if (bytes.contains('\0')) return texts.settingsFileHasNulBytes;
    return {};
}

// Without a database every connection fails with a message about an empty file name.
DbError missingDatabase(const QString& fileName, const QByteArray& bytes, Language language) {
    const texts::UserTexts& texts = texts::userTexts(language);
    const QString text = texts.settingsFileNamesNoDatabase.arg(shownName(fileName));
    const QString reason = undecodableReason(bytes, texts);
    if (reason.isEmpty()) return DbError(text);
    return DbError(texts.settingsFileUndecodable.arg(shownName(fileName), reason) + QChar('\n') +
                   text);
}

}  // namespace

QStringList readSettingsFileLines(const QString& fileName, Language language) {
    return settingsLines(readSettingsBytes(fileName, language));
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

ConnectionSettings readSettings(const QString& startFolder, Language language) {
    ConnectionSettings settings;
    const QString fileName = startFolder + QStringLiteral("conexao.dat");
    if (!QFileInfo::exists(fileName)) return settings;
    try {
        const QByteArray bytes = readSettingsBytes(fileName, language);
        for (const QString& line : settingsLines(bytes)) applySettingsLine(settings, line);
        if (trim(settings.database).isEmpty()) throw missingDatabase(fileName, bytes, language);
        readPasswordFile(settings, language);
    } catch (const SettingsFileRefused& e) {
        throw SettingsError(e.message(), settings, SettingsError::Cause::FileRefused);
    } catch (const DbError& e) {
        throw SettingsError(e.message(), settings);
    }
    return settings;
}

}  // namespace qv::db
