#include "db/Settings.h"

#include <QFile>
#include <QFileInfo>

#include "core/CodePage.h"
#include "core/Text.h"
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

int kindOf(const QString& line) {
    if (contains(line, QStringLiteral("INTERBASE"))) return bdInterbase;
    if (contains(line, QStringLiteral("ORACLE"))) return bdOracle;
    if (contains(line, QStringLiteral("DB2"))) return bdDB2;
    return bdSQLServer;
}

QString passwordFileIn(const QString& updateFolder) {
    const QChar last = updateFolder.back();
    if (last == QChar('\\') || last == QChar('/'))
        return updateFolder + QStringLiteral("senhabd.dat");
    return updateFolder + QStringLiteral("/senhabd.dat");
}

void leSenhaBd(Principal& frm, const QString& updateFolder) {
    if (updateFolder.isEmpty()) return;
    const QString fileName = passwordFileIn(updateFolder);
    if (!QFileInfo::exists(fileName)) return;
    const QStringList lines = leLinhasArquivo(fileName, frm.iPvIdioma);
    frm.SenhadoBanco = DecodificaSenha(lines.isEmpty() ? QString() : lines.first());
}

}  // namespace

QStringList leLinhasArquivo(const QString& fileName, int idioma) {
    QFile file(fileName);
    const auto unreadable = [&] {
        const QString text =
            idioma == 1   ? QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
            : idioma == 2 ? QStringLiteral("No fue posible leer el fichero \"%1\": %2")
                          : QStringLiteral("Cannot read the file \"%1\": %2");
        return db::DbError(text.arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly)) throw unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw unreadable();
    // Text-file lines: CR LF, CR or LF ends one; a NUL ends the text as it does for a string.
    return splitListText(fromCodePage(bytes));
}

void aplicaLinhaConexao(Principal& frm, const QString& line, QString& updateFolder) {
    if (trim(line).startsWith(QStringLiteral("//"))) return;
    if (contains(line, QStringLiteral("BANCODADOS"))) frm.BancoDados = kindOf(line);
    if (contains(line, QStringLiteral("DATABASE"))) frm.BaseDados = valueOf(line);
    if (contains(line, QStringLiteral("DIRATUALIZACAO")))
        updateFolder = valueOf(line).left(kUpdateFolderLength);
    if (contains(line, QStringLiteral("[USUARIO_ORACLE]")))
        frm.sPvUsuarioOracle = valueOf(line).left(kOracleUserLength);
    if (contains(line, QStringLiteral("[USUARIOPADRAOFIREBIRD]")) &&
        upperAscii(trim(valueOf(line).left(kFirebirdSwitchLength))) == QLatin1String("NAO"))
        frm.UsuarioPadraoFirebird = false;
}

void LeConexaoDat(Principal& frm, const QString& startFolder) {
    const QString fileName = startFolder + QStringLiteral("conexao.dat");
    if (!QFileInfo::exists(fileName)) return;
    QString updateFolder;
    for (const QString& line : leLinhasArquivo(fileName, frm.iPvIdioma))
        aplicaLinhaConexao(frm, line, updateFolder);
    leSenhaBd(frm, updateFolder);
}

}  // namespace qv
