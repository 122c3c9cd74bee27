/*
 * Takes the lines in order and returns the text after the first "=" of the first line whose key
 * matches; nothing is trimmed.
 */
#include "db/ParamLines.h"

namespace qv::db {

QString paramValue(const QStringList& lines, const QString& key, const QString& fallback) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QChar('='));
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return fallback;
}

}  // namespace qv::db
