#pragma once
// conexao.dat and senhabd.dat: which database to update and how to log in.

#include <QString>
#include <QStringList>

#include "core/Language.h"
#include "db/ConnectionSettings.h"
#include "db/sql/Backend.h"

namespace qv::db {

// A settings file that cannot lead to a connection. What the files said before the problem
// still counts: the window goes on with it.
class SettingsError : public DbError {
  public:
    SettingsError(const QString& message, ConnectionSettings settingsSoFar)
        : DbError(message), settingsSoFar_(std::move(settingsSoFar)) {}
    const ConnectionSettings& settingsSoFar() const { return settingsSoFar_; }

  private:
    ConnectionSettings settingsSoFar_;
};

// Reads startFolder + "conexao.dat" and then the senhabd.dat of its update folder; the
// defaults when conexao.dat does not exist. A file that exists but cannot be read (a folder
// too), and a conexao.dat that names no database, raise SettingsError naming the file and, for
// bytes that are no text, why, in `language` (1 Portuguese, 2 Spanish, else English). Bytes that
// are not valid in the workstation's code page are read as Windows-1252, and the update folder's
// backslashes as Windows reads them. An empty senhabd.dat gives the empty password, as an
// empty line does.
ConnectionSettings readSettings(const QString& startFolder, Language language);

// One line of conexao.dat applied to `settings`.
void applySettingsLine(ConnectionSettings& settings, const QString& line);

// The lines of a settings file, decoded from the workstation's code page or Windows-1252.
QStringList readSettingsFileLines(const QString& fileName, Language language);

}  // namespace qv::db
