/*
 * Converts between dates and text in the workstation's formats. LocalFormats takes the short date
 * and long time patterns from a locale, with fixed day-first patterns for the C locale, and finds
 * the date separator in the pattern. formatLocalDateTime renders through the C locale, so the
 * pattern alone decides the output. parseShortDate splits the input on that separator, assigns the
 * three numbers in the order d, M and y appear in the pattern, and widens two-digit years around
 * today.
 */
#include "runner/LocalDates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "core/Text.h"

namespace qv {

namespace {

// Qt's long time format carries the time zone ("t"); the log shows the clock only.
QString withoutTimeZone(QString format) {
    // Removes the t field with its surrounding blanks and optional parentheses: "HH:mm:ss t"
    // becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?"));
    return trim(format.remove(zone));
}

// 'd', 'M' and 'y' in the order the short date format names them.
QString fieldOrder(const QString& shortDate) {
    QString order;
    for (QChar c : shortDate)
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c)) order += c;
    // A pattern lacking any of the three fields falls back to day, month, year.
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

// Years written with one or two digits land within 50 years of today: in 2025, 80 first gives
// 2080, which exceeds 2075 and becomes 1980, while 30 gives 2030.
int expandYear(int year, int digits, const QDate& today) {
    if (digits > 2) return year;
    int full = today.year() / 100 * 100 + year;
    if (full < today.year() - 50) full += 100;
    if (full > today.year() + 50) full -= 100;
    return full;
}

}  // namespace

LocalFormats LocalFormats::system() {
    return of(QLocale::system());
}

LocalFormats LocalFormats::of(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return {QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss")};
    return {locale.dateFormat(QLocale::ShortFormat),
            withoutTimeZone(locale.timeFormat(QLocale::LongFormat))};
}

QChar LocalFormats::dateSeparator() const {
    // The first character that is neither a letter nor a quote: in "dd.MM.yyyy" it is '.'.
    for (QChar c : shortDate)
        if (!c.isLetter() && c != u'\'') return c;
    return u'/';
}

QString formatLocalDateTime(const QDateTime& when, const LocalFormats& formats) {
    const QString date = QLocale::c().toString(when.date(), formats.shortDate);
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + QLocale::c().toString(when.time(), formats.longTime);
}

QDate parseShortDate(const QString& text, const LocalFormats& formats, const QDate& today) {
    // Exactly three parts are required; "1/2" or "1/2/3/4" throw NotADate.
    const QStringList parts = trim(text).split(formats.dateSeparator());
    if (parts.size() != 3) throw Error(ErrorCode::NotADate, {text});
    const QString order = fieldOrder(formats.shortDate);
    int day = 0, month = 0, year = 0, yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = trim(parts.at(i));
        bool ok = !part.isEmpty();
        // Only ASCII digits pass, so signs such as "-1" and digits of other scripts are refused
        // before toInt.
        for (QChar c : part) ok = ok && c.isDigit() && c.unicode() < 128;
        const int value = ok ? part.toInt(&ok) : 0;
        if (!ok) throw Error(ErrorCode::NotADate, {text});
        if (order.at(i) == u'd') day = value;
        if (order.at(i) == u'M') month = value;
        if (order.at(i) == u'y') year = value, yearDigits = int(part.size());
    }
    // QDate refuses impossible dates such as day 31 of month 2 or month 0, which then throw
    // NotADate.
    const QDate date(expandYear(year, yearDigits, today), month, day);
    if (!date.isValid()) throw Error(ErrorCode::NotADate, {text});
    return date;
}

QString formatDayMonthShortYear(const QDate& date, const LocalFormats& formats) {
    const QChar sep = formats.dateSeparator();
    // Example: with '/', 5 March 2005 gives "05/03/05", the year taken modulo 100 and zero-padded.
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace qv
