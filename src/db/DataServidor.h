#pragma once

#include <QDateTime>

#include "app/state/Principal.h"

namespace qv {

// Today at midnight as the server sees it (SQL Server, Oracle), else by the workstation's
// clock; never fails.
QDateTime DataServidor(Principal& frm);

}  // namespace qv
