#pragma once
// conexao.dat and senhabd.dat: which database to update and how to log in.

#include <QString>
#include <QStringList>

#include "core/Error.h"
#include "db/ConnectionSettings.h"

namespace qv::db {

// A settings file that cannot lead to a connection: the error, and what the files said before
// the problem, which still counts (the window goes on with it).
class SettingsError : public Error {
  public:
    SettingsError(const Error& error, ConnectionSettings settingsSoFar)
        : Error(error), settingsSoFar_(std::move(settingsSoFar)) {}
    const ConnectionSettings& settingsSoFar() const { return settingsSoFar_; }

  private:
    ConnectionSettings settingsSoFar_;
};

// No settings file at all: larger than 1 MiB, a device or a pipe.
bool refusesFile(const Error& error);

// Reads startFolder + "conexao.dat" and then the senhabd.dat of its update folder; the
// defaults when conexao.dat does not exist. A file that exists but cannot be read (a folder
// too, a file larger than 1 MiB, anything but a regular file), and a conexao.dat that names no
// database, raise SettingsError naming the file and, for
// bytes that are no text, why. Bytes that
// are not valid in the workstation's code page are read as Windows-1252, and the update folder's
// backslashes as Windows reads them. An empty senhabd.dat gives the empty password, as an
// empty line does.
ConnectionSettings readSettings(const QString& startFolder);

// One line of conexao.dat applied to `settings`.
void applySettingsLine(ConnectionSettings& settings, const QString& line);

// The lines of a settings file, decoded from the workstation's code page or Windows-1252.
QStringList readSettingsFileLines(const QString& fileName);

}  // namespace qv::db
