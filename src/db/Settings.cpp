/*
 * Reads conexao.dat from the start folder into the main form. When that file names an update
 * folder, it also reads the database password from senhabd.dat there. Files are read as bytes,
 * decoded through fromCodePageOrWindows1252 and split into lines, and each line is matched against
 * the keys by substring. A file that names no database raises an error, which says when the bytes
 * look like UTF-16 or binary.
 */
#include "db/Settings.h"

#include <QFile>
#include <QFileInfo>

#include "core/CodePage.h"
#include "core/Text.h"
#include "core/WindowsPath.h"
#include "db/QTVUtils.h"
#include "db/sql/Backend.h"

namespace qv {

namespace {

constexpr qsizetype kUpdateFolderLength = 200;
constexpr qsizetype kOracleUserLength = 100;
constexpr qsizetype kFirebirdSwitchLength = 5;

// The text after the first "=", or the whole line when it has none.
QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(QChar('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

// Names are tested in order, so a line with both INTERBASE and ORACLE gives bdInterbase, and a
// line with none of them gives bdSQLServer.
int kindOf(const QString& line) {
    if (contains(line, QStringLiteral("INTERBASE"))) return bdInterbase;
    if (contains(line, QStringLiteral("ORACLE"))) return bdOracle;
    if (contains(line, QStringLiteral("DB2"))) return bdDB2;
    return bdSQLServer;
}

// The folder is written on Windows and may hold backslashes.
QString passwordFileIn(const QString& updateFolder) {
    const QChar last = updateFolder.back();
    if (last == QChar('\\') || last == QChar('/'))
        return pathFromWindows(updateFolder + QStringLiteral("senhabd.dat"));
    return pathFromWindows(updateFolder + QStringLiteral("/senhabd.dat"));
}

void leSenhaBd(Principal& frm, const QString& updateFolder) {
    if (updateFolder.isEmpty()) return;
    const QString fileName = passwordFileIn(updateFolder);
    if (!QFileInfo::exists(fileName)) return;
    const QStringList lines = leLinhasArquivo(fileName, frm.iPvIdioma);
    // Only the first line is decoded; an empty file is decoded as an empty line.
    frm.SenhadoBanco = DecodificaSenha(lines.isEmpty() ? QString() : lines.first());
}

// The settings reader's own texts: Portuguese, Spanish, English for any other language.
QString inLanguage(int idioma, const char* portuguese, const char* spanish, const char* english) {
    return QString::fromUtf8(idioma == 1 ? portuguese : idioma == 2 ? spanish : english);
}

QByteArray readSettingsBytes(const QString& fileName, int idioma) {
    if (QFileInfo(fileName).isDir())
        throw db::DbError(inLanguage(idioma, "\"%1\" é uma pasta, não um arquivo.",
                                     "\"%1\" es una carpeta, no un fichero.",
                                     "\"%1\" is a folder, not a file.")
                              .arg(fileName));
    QFile file(fileName);
    const auto unreadable = [&] {
        return db::DbError(inLanguage(idioma, "Não foi possível ler o arquivo \"%1\": %2",
                                      "No fue posible leer el fichero \"%1\": %2",
                                      "Cannot read the file \"%1\": %2")
                               .arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly)) throw unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw unreadable();
    return bytes;
}

// Text-file lines: CR LF, CR or LF ends one; a NUL ends the text as it does for a string.
QStringList settingsLines(const QByteArray& bytes) {
    return splitListText(fromCodePageOrWindows1252(bytes));
}

bool looksLikeUtf16(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return true;
    // Without a byte-order mark, the text counts as UTF-16 when exactly one of the first two bytes
    // is zero, for example 'D' followed by 0.
    return bytes.size() >= 2 && (bytes.at(0) == 0) != (bytes.at(1) == 0);
}

// Why the bytes are no settings text, or empty when they may be one.
QString undecodableReason(const QByteArray& bytes, int idioma) {
    if (looksLikeUtf16(bytes))
        return inLanguage(idioma, "está em UTF-16; salve-o como texto ANSI",
                          "está en UTF-16; guárdelo como texto ANSI",
                          "it is UTF-16; save it as ANSI text");
    // This check comes after the UTF-16 one, whose text is full of zero bytes, so this reason is
    // left for other binary content.
    if (bytes.contains('\0'))
        return inLanguage(idioma, "contém bytes nulos, não é um arquivo de texto",
                          "contiene bytes nulos, no es un fichero de texto",
                          "it holds NUL bytes, it is not a text file");
    return {};
}

// Without a database every connection fails with a message about an empty file name.
db::DbError missingDatabase(const QString& fileName, const QByteArray& bytes, int idioma) {
    QString text = inLanguage(idioma, "O arquivo \"%1\" não informa o banco de dados (DATABASE=).",
                              "El fichero \"%1\" no indica la base de datos (DATABASE=).",
                              "The file \"%1\" names no database (DATABASE=).")
                       .arg(fileName);
    const QString reason = undecodableReason(bytes, idioma);
    if (reason.isEmpty()) return db::DbError(text);
    // The decode reason comes first, then the missing-database message on the next line.
    return db::DbError(inLanguage(idioma, "Não foi possível decodificar o arquivo \"%1\": %2.",
                                  "No fue posible decodificar el fichero \"%1\": %2.",
                                  "Cannot decode the file \"%1\": %2.")
                           .arg(fileName, reason) +
                       QChar('\n') + text);
}

}  // namespace

QStringList leLinhasArquivo(const QString& fileName, int idioma) {
    return settingsLines(readSettingsBytes(fileName, idioma));
}

void aplicaLinhaConexao(Principal& frm, const QString& line, QString& updateFolder) {
    // Lines that start with // after trimming are comments. Keys match anywhere in a line, one
    // line may set several fields, and later lines overwrite earlier ones.
    if (trim(line).startsWith(QStringLiteral("//"))) return;
    if (contains(line, QStringLiteral("BANCODADOS"))) frm.BancoDados = kindOf(line);
    if (contains(line, QStringLiteral("DATABASE"))) frm.BaseDados = valueOf(line);
    if (contains(line, QStringLiteral("DIRATUALIZACAO")))
        updateFolder = valueOf(line).left(kUpdateFolderLength);
    if (contains(line, QStringLiteral("[USUARIO_ORACLE]")))
        frm.sPvUsuarioOracle = valueOf(line).left(kOracleUserLength);
    // Only a value whose first five characters trim to NAO turns the default Firebird user off;
    // any other value leaves the field as it was.
    if (contains(line, QStringLiteral("[USUARIOPADRAOFIREBIRD]")) &&
        upperAscii(trim(valueOf(line).left(kFirebirdSwitchLength))) == QLatin1String("NAO"))
        frm.UsuarioPadraoFirebird = false;
}

void LeConexaoDat(Principal& frm, const QString& startFolder) {
    const QString fileName = startFolder + QStringLiteral("conexao.dat");
    if (!QFileInfo::exists(fileName)) return;
    const QByteArray bytes = readSettingsBytes(fileName, frm.iPvIdioma);
    QString updateFolder;
    for (const QString& line : settingsLines(bytes)) aplicaLinhaConexao(frm, line, updateFolder);
    // The check comes after all lines are read, so a DATABASE line anywhere counts. The password
    // is read only once the database is known.
    if (trim(frm.BaseDados).isEmpty()) throw missingDatabase(fileName, bytes, frm.iPvIdioma);
    leSenhaBd(frm, updateFolder);
}

}  // namespace qv
