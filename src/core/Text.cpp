#include "core/Text.h"

#include <limits>

namespace qv {

ConversionError::ConversionError(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString()),
      text_(text) {}

QString upperAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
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

int pos(const QString& text, const QString& needle) {
    if (needle.isEmpty()) return 0;
    return int(text.indexOf(needle, 0, Qt::CaseSensitive) + 1);
}

QString extract(const QString& s, qsizetype index, qsizetype count) {
    if (count < 0) return {};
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
    if (i == n) return std::nullopt;
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

int toInt(const QString& s) {
    if (auto v = tryToInt(s)) return *v;
    throw ConversionError(s);
}

QString replace(const QString& text, const QString& pattern, const QString& with, ReplaceCount count,
                ReplaceCase letterCase) {
    if (pattern.isEmpty()) return text;
    const Qt::CaseSensitivity cs =
        letterCase == ReplaceCase::Exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = text.indexOf(pattern, 0, cs);
    if (at < 0) return text;
    QString out;
    out.reserve(text.size() + with.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(with);
        from = at + pattern.size();
        if (count == ReplaceCount::First) break;
        at = text.indexOf(pattern, from, cs);
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString listText(const QStringList& lines) {
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QStringList splitListText(const QString& text) {
    QStringList out;
    qsizetype n = text.indexOf(QChar(u'\0'));
    if (n < 0) n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != u'\r' && text.at(i) != u'\n') ++i;
        out.append(text.mid(start, i - start));
        if (i < n && text.at(i) == u'\r') ++i;
        if (i < n && text.at(i) == u'\n') ++i;
    }
    return out;
}

}  // namespace qv
