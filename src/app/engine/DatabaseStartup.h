#pragma once
// The database layer's start-up steps on the window's fields, which the code not yet given
// the layer's values still reads.

#include <QString>

#include "app/state/Principal.h"
#include "db/ConnectionSettings.h"

namespace qv::app {

// Reads conexao.dat and senhabd.dat of `startFolder` into the window's fields.
void readSettingsInto(Principal& frm, const QString& startFolder);

// The connection settings that the window's fields hold.
db::ConnectionSettings settingsOf(const Principal& frm);

// Connects the window's session and reads the database's version into the window's fields.
// False, once the user has seen the failure, when every attempt failed.
bool connectAndReadVersion(Principal& frm);

}  // namespace qv::app
