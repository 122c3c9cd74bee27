#include "dialect/LiteralShield.h"

#include <utility>

namespace qv::dialect {

namespace {

// Private-use code units: a token is kBegin, the index in base kBase, kEnd.
constexpr char16_t kBegin = 0xE000;
constexpr char16_t kEnd = 0xE001;
constexpr char16_t kDigit0 = 0xE100;
constexpr int kBase = 0x1000;
constexpr qsizetype kHashFrom = 16;

// Every unit a token can hold. Such units already in the input are shielded as literals of
// their own, so that every one the rules see is part of a token.
bool isShieldUnit(QChar c) {
    return c.unicode() >= kBegin && c.unicode() < kDigit0 + kBase;
}

// The index of the whole token at `at` and the position after it; index -1 when there is none.
std::pair<qsizetype, qsizetype> readToken(const QString& text, qsizetype at) {
    if (text.at(at).unicode() != kBegin) return {-1, at};
    qsizetype j = at + 1;
    qsizetype index = 0;
    while (j < text.size() && text.at(j).unicode() >= kDigit0 &&
           text.at(j).unicode() < kDigit0 + kBase && index <= (1 << 24)) {
        index = index * kBase + (text.at(j).unicode() - kDigit0);
        ++j;
    }
    if (j == at + 1 || j >= text.size() || text.at(j).unicode() != kEnd) return {-1, at};
    return {index, j + 1};
}

QString tokenText(int index) {
    char16_t units[8];
    int n = 0;
    do {
        units[n++] = char16_t(kDigit0 + index % kBase);
        index /= kBase;
    } while (index > 0);
    QString token(n + 2, Qt::Uninitialized);
    token[0] = QChar(kBegin);
    for (int i = 0; i < n; ++i) token[i + 1] = QChar(units[n - 1 - i]);
    token[n + 1] = QChar(kEnd);
    return token;
}

// Index one past the closing quote of the literal opening at `open`, or -1 when unterminated.
qsizetype literalEnd(const QString& text, qsizetype open) {
    qsizetype i = open + 1;
    for (;;) {
        const qsizetype close = text.indexOf(u'\'', i);
        if (close < 0) return -1;
        if (close + 1 < text.size() && text.at(close + 1) == u'\'') {
            i = close + 2;  // doubled quote inside the literal
            continue;
        }
        return close + 1;
    }
}

}  // namespace

QString LiteralShield::tokenFor(const QString& literal) {
    // Most statements hold a handful of literals: a look along the list beats hashing them.
    if (literals_.size() < kHashFrom) {
        const qsizetype at = literals_.indexOf(literal);
        if (at >= 0) return tokenText(int(at));
    } else {
        if (indexes_.isEmpty())
            for (qsizetype i = 0; i < literals_.size(); ++i)
                indexes_.insert(literals_.at(i), int(i));
        auto it = indexes_.constFind(literal);
        if (it != indexes_.constEnd()) return tokenText(*it);
    }
    const int index = int(literals_.size());
    literals_.append(literal);
    if (!indexes_.isEmpty()) indexes_.insert(literal, index);
    return tokenText(index);
}

QString LiteralShield::mask(const QString& text) {
    const auto special = [](QChar c) { return c == u'\'' || isShieldUnit(c); };
    qsizetype i = 0;
    while (i < text.size() && !special(text.at(i))) ++i;
    if (i == text.size()) return text;

    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;  // text before this index is already in `out`
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!special(c)) continue;
        out += QStringView(text).mid(copied, i - copied);
        if (isShieldUnit(c)) {
            // A marker already in the input is shielded too, so that every marker left is ours.
            out += tokenFor(QString(c));
            copied = i + 1;
            continue;
        }
        const qsizetype end = literalEnd(text, i);
        if (end < 0) {
            // An unterminated quote shields nothing: the rules see the text as written.
            copied = i;
            break;
        }
        out += tokenFor(text.mid(i, end - i));
        copied = end;
        i = end - 1;
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString LiteralShield::restore(const QString& text) const {
    if (literals_.isEmpty()) return text;
    qsizetype i = 0;
    while (i < text.size() && !isShieldUnit(text.at(i))) ++i;
    if (i == text.size()) return text;

    QString out;
    out.reserve(text.size() * 2);
    out += QStringView(text).left(i);
    while (i < text.size()) {
        if (!isShieldUnit(text.at(i))) {
            qsizetype plain = i + 1;
            while (plain < text.size() && !isShieldUnit(text.at(plain))) ++plain;
            out += QStringView(text).mid(i, plain - i);
            i = plain;
            continue;
        }
        if (const auto [index, end] = readToken(text, i); index >= 0 && index < literals_.size()) {
            out += literals_.at(index);
            i = end;
            continue;
        }
        ++i;  // a piece of a token that a rule cut apart: it stands for nothing whole
    }
    return out;
}

}  // namespace qv::dialect
