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
    enum class Cause {
        Unusable,     // unreadable, no text, or naming no database
        FileRefused,  // no settings file at all: larger than 1 MiB, a device or a pipe
    };
    SettingsError(const QString& message, ConnectionSettings settingsSoFar,
                  Cause cause = Cause::Unusable)
        : DbError(message), settingsSoFar_(std::move(settingsSoFar)), cause_(cause) {}
    const ConnectionSettings& settingsSoFar() const { return settingsSoFar_; }
    Cause cause() const { return cause_; }

  private:
    ConnectionSettings settingsSoFar_;
    Cause cause_;
};

// A file refused before it is read (SettingsError::Cause::FileRefused).
class SettingsFileRefused : public DbError {
  public:
    using DbError::DbError;
};

// Reads startFolder + "conexao.dat" and then the senhabd.dat of its update folder; the
// defaults when conexao.dat does not exist. A file that exists but cannot be read (a folder
// too, a file larger than 1 MiB, anything but a regular file), and a conexao.dat that names no
// database, raise SettingsError naming the file and, for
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
