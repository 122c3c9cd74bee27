#pragma once
// The workstation's code page for the settings files and the run log: the ANSI code page on
// Windows, the encoding of the locale (LC_CTYPE) elsewhere. Qt's "System" is always UTF-8 off
// Windows.

#include <QByteArray>
#include <QString>

namespace qv {

QString fromCodePage(const QByteArray& bytes);
QByteArray toCodePage(const QString& text);

// The converter name for a locale's character set; empty where UTF-8 applies.
QByteArray converterNameFor(const QByteArray& codeset);

}  // namespace qv
