#pragma once
// Which database to update and how to log in, as conexao.dat and senhabd.dat tell it. The
// defaults stand where the files say nothing.

#include <QString>

#include "core/DatabaseKind.h"

namespace qv::db {

struct ConnectionSettings {
    DatabaseKind kind = DatabaseKind::Firebird;        // BANCODADOS
    QString database;                                  // DATABASE
    QString updateFolder;                              // DIRATUALIZACAO: holds senhabd.dat
    QString oracleUser = QStringLiteral("QTV");        // [USUARIO_ORACLE]
    bool defaultFirebirdUser = true;                   // [USUARIOPADRAOFIREBIRD]=NAO: false
    QString password = QStringLiteral("vorplitanes");  // senhabd.dat, descrambled
};

}  // namespace qv::db
