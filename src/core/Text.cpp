/*
 * Text helpers that work on ASCII rules: case change and trimming that treat every unit up to 32
 * as blank, exact and case-insensitive search returning a 0-based index or -1, 1-based position
 * and extraction, strict integer parsing, replacement, and CRLF line lists. replace picks one of
 * the two searches by its case flag.
 */
#include "core/Text.h"

#include <limits>

namespace qv {

QString upperAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Only a to z change; accented letters keep their case.
        if (u >= u'a' && u <= u'z') c = QChar(char16_t(u - 32));
    }
    return out;
}

QString trim(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32) ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32) --end;
    if (begin == 0 && end == s.size()) return s;
    return s.mid(begin, end - begin);
}

QStringView trimEnd(QStringView s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).unicode() <= 32) --end;
    return s.first(end);
}

namespace {

// ASCII and private-use units: no other unit folds to one of them.
bool hasSimpleFolding(QStringView s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Any unit at 0x80 or above outside the private-use block E000 to F8FF sends the needle to
        // Qt's case-insensitive search.
        if (u >= 0x80 && (u < 0xE000 || u > 0xF8FF)) return false;
    }
    return true;
}

// The unit's case folding as QString's case-insensitive search applies it, for units that
// can match a needle of simple folding (no supplementary character folds to one).
char16_t foldedUnit(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    if (c >= 0xE000 && c <= 0xF8FF) return c;  // private use: no case
    return QChar(c).toCaseFolded().unicode();
}

}  // namespace

qsizetype indexOfExact(QStringView text, QStringView needle, qsizetype from) {
    if (from < 0 || from > text.size()) return -1;
    const qsizetype n = needle.size();
    if (n == 0) return from;
    const QChar first = needle.at(0);
    const QStringView rest = needle.mid(1);
    const qsizetype last = text.size() - n;
    if (first == u' ') {
        // Blanks are everywhere in a statement: a plain loop beats a call per blank.
        const char16_t* units = text.utf16();
        for (qsizetype i = from; i <= last; ++i)
            if (units[i] == u' ' && text.mid(i + 1, n - 1) == rest) return i;
        return -1;
    }
    for (qsizetype i = from; i <= last; ++i) {
        i = text.indexOf(first, i);  // vectorised scan for the first unit
        if (i < 0 || i > last) return -1;
        if (text.mid(i + 1, n - 1) == rest) return i;
    }
    return -1;
}

namespace {

bool isAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool foldedEqualAt(QStringView text, qsizetype at, QStringView needle) {
    for (qsizetype k = 0; k < needle.size(); ++k)
        if (foldedUnit(text.at(at + k).unicode()) != foldedUnit(needle.at(k).unicode()))
            return false;
    return true;
}

}  // namespace

qsizetype indexOfAnyCase(QStringView text, QStringView needle, qsizetype from) {
    if (!hasSimpleFolding(needle)) return text.indexOf(needle, from, Qt::CaseInsensitive);
    if (from < 0 || from > text.size()) return -1;
    const qsizetype n = needle.size();
    if (n == 0) return from;
    const qsizetype last = text.size() - n;
    // Only letters have other cases: a non-letter of the needle, when there is one, is the
    // unit to look for; otherwise its first letter in either case.
    qsizetype anchor = 0;
    while (anchor < n && isAsciiLetter(needle.at(anchor).unicode())) ++anchor;
    // When every unit is a letter, the anchor is the first one. Needle "Ab1" gives anchor 2, the
    // '1', matched by its exact unit; needle "ab" gives anchor 0, searched as 'a' or 'A'.
    if (anchor == n) anchor = 0;
    const char16_t lower = foldedUnit(needle.at(anchor).unicode());
    const char16_t upper = lower >= u'a' && lower <= u'z' ? char16_t(lower - 32) : lower;
    const char16_t* units = text.utf16();
    // A plain loop: the unit is mostly a blank or a letter, met too often for a call per hit.
    for (qsizetype j = from + anchor; j <= last + anchor; ++j) {
        const char16_t c = units[j];
        // A unit at 0x80 or above is folded too and compared with the anchor, so a non-ASCII unit
        // whose folding matches still leads to the full comparison.
        const bool hit = c == lower || c == upper || (c >= 0x80 && foldedUnit(c) == lower);
        if (hit && foldedEqualAt(text, j - anchor, needle)) return j - anchor;
    }
    return -1;
}

int pos(const QString& text, const QString& needle) {
    if (needle.isEmpty()) return 0;
    // Turns the 0-based index into a 1-based position: not found gives -1 + 1 = 0, and a match at
    // index 4 gives 5.
    return int(indexOfExact(text, needle) + 1);
}

QString extract(const QString& s, qsizetype index, qsizetype count) {
    if (count < 0) return {};
    // index is 1-based; below 1 it becomes 1 while count is kept, so extract("abc", 0, 2) gives
    // "ab".
    if (index < 1) index = 1;
    if (index > s.size()) return {};
    return s.mid(index - 1, count);
}

std::optional<int> tryToInt(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s.at(i) == u' ') ++i;
    bool negative = false;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    // An empty string, blanks alone or a lone sign are not integers.
    if (i == n) return std::nullopt;
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stops once the value passes INT_MAX + 1, the largest magnitude a negative int has, so
        // the long long never overflows. "-2147483648" then passes the range check, and
        // "2147483648" fails it.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

int toInt(const QString& s) {
    if (auto v = tryToInt(s)) return *v;
    throw Error(ErrorCode::NotAnInteger, {s});
}

QString replace(const QString& text, const QString& pattern, const QString& with,
                ReplaceCount count, ReplaceCase letterCase) {
    if (pattern.isEmpty()) return text;
    const auto find = letterCase == ReplaceCase::Exact ? indexOfExact : indexOfAnyCase;
    qsizetype at = find(text, pattern, 0);
    if (at < 0) return text;
    QString out;
    out.reserve(text.size() + with.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(with);
        // The next search starts after the replaced text, so matches never overlap and inserted
        // text is never searched again: replacing "aa" in "aaa" makes one replacement and leaves
        // the last 'a'.
        from = at + pattern.size();
        if (count == ReplaceCount::First) break;
        at = find(text, pattern, from);
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString listText(const QStringList& lines) {
    QString out;
    for (const QString& l : lines) {
        out += l;
        // Every line, the last included, ends in CRLF, so an empty list gives an empty string.
        out += QStringLiteral("\r\n");
    }
    return out;
}

QStringList splitListText(const QString& text) {
    QStringList out;
    // Text after the first NUL is ignored.
    qsizetype n = text.indexOf(QChar(u'\0'));
    if (n < 0) n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != u'\r' && text.at(i) != u'\n') ++i;
        out.append(text.mid(start, i - start));
        // CRLF, a lone CR and a lone LF each end a line, and a final break adds no empty line, so
        // listText's output splits back into the same lines when none of them holds a break.
        if (i < n && text.at(i) == u'\r') ++i;
        if (i < n && text.at(i) == u'\n') ++i;
    }
    return out;
}

}  // namespace qv
