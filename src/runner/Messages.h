#pragma once
// Texts of the runner that the window's language tables leave open, and the limit lines of the
// run log. The window's creation fills sPvMsgVersaoTeste and sPvMsgDataValidade from here.

#include <QString>
#include <QStringList>
#include <exception>

namespace qv {

// Question before a test version of the script (a yes/no confirmation).
QString msgVersaoTeste(int idioma);
// Expired script; one %s: the validity date as day, month and two-digit year.
QString msgDataValidade(int idioma);
// The routine directive names a routine that this system does not have.
QString msgRotinaIndisponivel(int idioma, const QString& routine);

// An error that ends the run, told in the interface language where the script or the log
// caused it; `linha` is the 1-based first line of the statement being processed.
QString msgErroExecucao(int idioma, const std::exception& e, int linha);

// Limit lines: Portuguese whatever the interface language.
QString limitExceededLine(qint64 limit, qint64 affected);
QString implicitCommitLine();
// The limit transaction was rolled back for another reason than the limit (a failure, an
// interruption); in the interface language.
QString limitRollbackLine(int idioma, qint64 limit);
// The last line of a run that the user interrupted.
QString msgExecucaoInterrompida(int idioma);

// Fills each "%s" of `format` with the next argument, left to right; a "%s" without an
// argument stays as it is.
QString formatMessage(const QString& format, const QStringList& args);

}  // namespace qv
