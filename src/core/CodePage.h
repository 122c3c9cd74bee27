#pragma once
// The workstation's code page for the settings files and the run log: the ANSI code page on
// Windows, the encoding of the locale (LC_CTYPE) elsewhere. Qt's "System" is always UTF-8 off
// Windows.

#include <QByteArray>
#include <QString>

namespace qv {

QString fromCodePage(const QByteArray& bytes);
QByteArray toCodePage(const QString& text);

// Files written on the customer's Windows machine are in its ANSI code page, Windows-1252 for
// Portuguese and Spanish: bytes that are not valid in the workstation's code page are read so.
// Bytes that are valid UTF-8 are read as UTF-8 first: Notepad saves UTF-8 by default since
// Windows 10, and ANSI text with accents is next to never valid UTF-8.
QString fromCodePageOrWindows1252(const QByteArray& bytes);
QString fromWindows1252(const QByteArray& bytes);

// Whether bytes are UTF-16 text, with or without its byte order mark, and in which order; what
// Windows Notepad saves as "Unicode" reaches us as settings files and scripts.
enum class Utf16ByteOrder { None, LittleEndian, BigEndian };
Utf16ByteOrder utf16ByteOrder(const QByteArray& bytes);

// The converter name for a locale's character set; empty where UTF-8 applies.
QByteArray converterNameFor(const QByteArray& codeset);

}  // namespace qv
