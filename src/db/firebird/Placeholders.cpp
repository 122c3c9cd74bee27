/*
 * Rewrites named parameters as positional ones in one left-to-right pass. Quoted text and comments
 * are copied untouched, and each :NAME outside them becomes ? with its name appended, so a name
 * used twice is listed twice.
 */
#include "db/firebird/Placeholders.h"

namespace qv::db::firebird {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QChar('_') || c == QChar('$');
}

// Index just past the quoted text or comment that starts at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString& s, qsizetype i) {
    const QChar c = s.at(i);
    if (c == QChar('\'') || c == QChar('"')) {
        // An unterminated quote runs to the end. A doubled quote inside text closes the text and
        // reopens it, which still copies the same characters.
        const qsizetype close = s.indexOf(c, i + 1);
        return close < 0 ? s.size() : close + 1;
    }
    const QStringView two = QStringView(s).mid(i, 2);  // a view: this runs for every character
    if (two == QLatin1String("--")) {
        const qsizetype end = s.indexOf(QChar('\n'), i);
        return end < 0 ? s.size() : end + 1;
    }
    if (two == QLatin1String("/*")) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

}  // namespace

PositionalStatement toPositional(const QString& sql) {
    PositionalStatement out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            out.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // A colon not followed by a name character stays as it is: "WHERE ID = :ID AND N = ':X'"
        // gives "WHERE ID = ? AND N = ':X'" with names [ID].
        if (sql.at(i) == QChar(':') && i + 1 < sql.size() && isNameChar(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end))) ++end;
            out.names << sql.mid(i + 1, end - i - 1);
            out.sql += QChar('?');
            i = end;
            continue;
        }
        out.sql += sql.at(i++);
    }
    return out;
}

}  // namespace qv::db::firebird
