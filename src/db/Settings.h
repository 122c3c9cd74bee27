#pragma once
// conexao.dat and senhabd.dat: which database to update and how to log in.

#include <QString>
#include <QStringList>

#include "app/state/Principal.h"

namespace qv {

// Reads startFolder + "conexao.dat" and then the senhabd.dat of its update folder into the
// window's fields. Does nothing when conexao.dat does not exist. A file that exists but
// cannot be read (a folder too), and a conexao.dat that names no database, raise db::DbError
// naming the file and, for bytes that are no text, why. Bytes that are not valid in the
// workstation's code page are read as Windows-1252, and the update folder's backslashes as
// Windows reads them. An empty senhabd.dat gives the empty password, as an empty line does.
void LeConexaoDat(Principal& frm, const QString& startFolder);

// One line of conexao.dat applied to the fields; `updateFolder` collects DIRATUALIZACAO.
void aplicaLinhaConexao(Principal& frm, const QString& line, QString& updateFolder);

// The lines of a settings file, decoded from the workstation's code page or Windows-1252.
QStringList leLinhasArquivo(const QString& fileName, int idioma);

}  // namespace qv
