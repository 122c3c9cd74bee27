#pragma once
// The workstation's date and time formats, as the run log and the expiry directive use them.
// Patterns are Qt's (d, M, y, H/h, m, s); tests pass fixed ones.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "core/Error.h"

namespace qv {

struct LocalFormats {
    QString shortDate;  // e.g. "dd/MM/yyyy"
    QString longTime;   // e.g. "HH:mm:ss"

    static LocalFormats system();
    // The C locale names months in its short date; the program's home formats stand in for it.
    static LocalFormats of(const QLocale& locale);

    // The separator of the short date format ('/' when the format has none).
    QChar dateSeparator() const;
};

// Short date, a blank and the long time; at exactly midnight the time is left out.
QString formatLocalDateTime(const QDateTime& when, const LocalFormats& formats);

// Reads a date in the order of the short date format: day, month and year as numbers separated
// by the format's separator; two-digit years fall within 50 years of `today`. Throws
// ErrorCode::NotADate for anything else.
QDate parseShortDate(const QString& text, const LocalFormats& formats, const QDate& today);

// Two-digit day, month and year, separated by the workstation's date separator.
QString formatDayMonthShortYear(const QDate& date, const LocalFormats& formats);

}  // namespace qv
