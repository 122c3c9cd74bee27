#pragma once
// The scrambling of the database password in senhabd.dat.

#include <QString>

#include "core/Error.h"

namespace qv::db {

// The password hidden in one line of senhabd.dat: at most 40 characters from 33 to 126.
// Positions past the end of a short line read as characters outside the symbol alphabet, so
// they give "@"; an empty line gives the empty password.
QString descramblePassword(const QString& scrambled);

// A line of senhabd.dat that descramblePassword turns back into `password`. The filler differs
// from call to call. Throws an Error for more than 40 characters or any character
// outside 33 to 126.
QString scramblePassword(const QString& password);

}  // namespace qv::db
