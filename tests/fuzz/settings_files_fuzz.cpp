// Arbitrary bytes as conexao.dat and as senhabd.dat, read by the real settings reader from a
// temporary folder: no crash, and the settings stay within what the reader can produce.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "db/SettingsFiles.h"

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

    qv::db::ConnectionSettings settings;
    try {
        settings = qv::db::readSettings(dir.path() + QLatin1Char('/'));
    } catch (const qv::db::SettingsError& e) {
        // A password file elsewhere that cannot be read is reported, not a crash.
        settings = e.settingsSoFar();
    }
    const int kind = static_cast<int>(settings.kind);
    if (kind < 0 || kind > 3) std::abort();
    if (settings.oracleUser.size() > 100 || settings.password.size() > 40) std::abort();
    if (settings.updateFolder.size() > 200) std::abort();
    return 0;
}
