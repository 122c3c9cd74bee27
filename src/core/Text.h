#pragma once
// Text primitives shared by every part of the engine. Positions are 1-based and count
// UTF-16 code units, as the script and translation rules do.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Error.h"

namespace qv {

// Only ASCII a-z change; accented letters keep their case.
QString upperAscii(const QString& s);

// Removes every code unit <= 32 from both ends.
QString trim(const QString& s);

// Removes every code unit <= 32 from the end only.
QStringView trimEnd(QStringView s);

// 0-based index of the first occurrence at or after `from`, -1 when absent; an empty needle
// is found at `from`. Same results as QString::indexOf, faster on the short texts of a script.
qsizetype indexOfExact(QStringView text, QStringView needle, qsizetype from = 0);
qsizetype indexOfAnyCase(QStringView text, QStringView needle, qsizetype from = 0);

// Case-sensitive substring test; an empty needle is found in any text.
inline bool contains(const QString& text, const QString& needle) {
    return indexOfExact(text, needle) >= 0;
}

// 1-based position of the first occurrence, 0 when absent (or needle empty).
int pos(const QString& text, const QString& needle);

// Substring from a 1-based index; index < 1 counts as 1, count past the end takes the rest,
// a negative count or an index past the end gives an empty text.
QString extract(const QString& s, qsizetype index, qsizetype count);

// Optional leading blanks, optional sign, decimal digits, 32-bit range. Anything else throws.
int toInt(const QString& s);
std::optional<int> tryToInt(const QString& s);

enum class ReplaceCount { First, All };
enum class ReplaceCase { Exact, Any };

// Left to right, no overlap; inserted text is never searched again; an empty pattern
// changes nothing. Any-case matching folds letters with QChar::toUpper per code unit.
QString replace(const QString& text, const QString& pattern, const QString& with,
                ReplaceCount count, ReplaceCase letterCase);

inline QString replaceAll(const QString& t, const QString& p, const QString& w) {
    return replace(t, p, w, ReplaceCount::All, ReplaceCase::Exact);
}
inline QString replaceAllAnyCase(const QString& t, const QString& p, const QString& w) {
    return replace(t, p, w, ReplaceCount::All, ReplaceCase::Any);
}
inline QString replaceFirst(const QString& t, const QString& p, const QString& w) {
    return replace(t, p, w, ReplaceCount::First, ReplaceCase::Exact);
}
inline QString replaceFirstAnyCase(const QString& t, const QString& p, const QString& w) {
    return replace(t, p, w, ReplaceCount::First, ReplaceCase::Any);
}

// Whole text of a string list: every entry followed by CR LF.
QString listText(const QStringList& lines);

// Cuts a whole text into entries: CR LF, lone CR and lone LF are one break each, LF CR two;
// a final break adds no empty entry; a NUL ends the text.
QStringList splitListText(const QString& text);

}  // namespace qv
