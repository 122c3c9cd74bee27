// Arbitrary bytes as conexao.dat and as senhabd.dat, read by the real settings reader from a
// temporary folder: no crash, and the fields stay within what the reader can produce.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "app/state/Principal.h"
#include "db/Settings.h"
#include "db/sql/ScriptedBackend.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The input's own DIRATUALIZACAO lines may send the password file elsewhere.
    const QByteArray pointer = "DIRATUALIZACAO=" + dir.path().toLocal8Bit() + "\n";
    writeFile(dir.filePath("conexao.dat"), pointer + input);
    writeFile(dir.filePath("senhabd.dat"), input);

    qv::SilentUserInterface ui;
    qv::Principal frm(std::make_shared<qv::db::ScriptedFactory>(), ui);
    frm.UsuarioPadraoFirebird = true;
    try {
        qv::LeConexaoDat(frm, dir.path() + QLatin1Char('/'));
    } catch (const qv::db::DbError&) {
        // A password file elsewhere that cannot be read is reported, not a crash.
    }
    if (frm.BancoDados < 0 || frm.BancoDados > 3) std::abort();
    if (frm.sPvUsuarioOracle.size() > 100 || frm.SenhadoBanco.size() > 40) std::abort();
    return 0;
}
