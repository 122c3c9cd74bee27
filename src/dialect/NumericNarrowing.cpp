#include "dialect/NumericNarrowing.h"

#include "core/Text.h"
#include "dialect/Translation.h"

namespace qv::dialect {

namespace {

const QString kNumeric = QStringLiteral("NUMERIC");

// Precision and scale as written in a "(p)" or "(p,s)" group.
struct NumericGroup {
    QString precision;
    bool hasScale = false;
    QString scale;
};

QString between(const QString& text, const QString& open, const QString& close) {
    const int from = pos(text, open);
    return extract(text, from + 1, pos(text, close) - from - 1);
}

NumericGroup readGroup(const QString& group) {
    NumericGroup g;
    if (contains(group, QStringLiteral(","))) {
        g.precision = between(group, QStringLiteral("("), QStringLiteral(","));
        g.hasScale = true;
        g.scale = between(group, QStringLiteral(","), QStringLiteral(")"));
    } else {
        g.precision = between(group, QStringLiteral("("), QStringLiteral(")"));
    }
    return g;
}

// The type word a column becomes; empty when it keeps NUMERIC and its group.
using Decision = QString (*)(const NumericGroup&);

QString decideCreatedForDb2(const NumericGroup& g) {
    if (g.hasScale && !g.scale.isEmpty() && toInt(g.scale) != 0) return QStringLiteral("DOUBLE");
    const int p = toInt(g.precision);
    if (p <= 4) return QStringLiteral("SMALLINT");
    if (p <= 9) return QStringLiteral("INTEGER");
    return {};
}

QString decideCreatedForFirebird(const NumericGroup& g) {
    const int s = toInt(g.hasScale ? g.scale : QStringLiteral("0"));
    if (s == 0 && toInt(g.precision) <= 4) return QStringLiteral("SMALLINT");
    return {};
}

QString decideAlteredForDb2(const NumericGroup& g) {
    const int p = toInt(g.precision);
    if (g.hasScale) {
        if (g.scale.isEmpty()) return {};
        if (toInt(g.scale) != 0) return QStringLiteral("DOUBLE");
    }
    if (p <= 4) return QStringLiteral("SMALLINT");
    if (p <= 9) return QStringLiteral("INTEGER");
    return QStringLiteral("DOUBLE");
}

QString decideAlteredForFirebird(const NumericGroup& g) {
    const int p = toInt(g.precision);
    if (p > 4) return {};
    if (!g.hasScale) return QStringLiteral("SMALLINT");
    if (!g.scale.isEmpty() && toInt(g.scale) == 0) return QStringLiteral("SMALLINT");
    return {};
}

bool isDelimiter(QChar c) {
    return c == u' ' || c == u',' || c == u';' || c == u'(';
}

// Walks the text word by word; a word starts with the delimiter that ended the one before.
// After a NUMERIC word its group runs from the delimiter through the next ")".
QString scanNumericColumns(const QString& text, Decision decide) {
    QString result;
    QString word;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (isDelimiter(text.at(i))) {
            QString group;
            if (trim(word) == kNumeric) {
                const qsizetype close = text.indexOf(u')', i);
                if (close < 0) {
                    // No ")" left: the group is the rest and the column stays as written.
                    group = text.mid(i);
                    i = n;
                } else {
                    group = text.mid(i, close - i + 1);
                    i = close + 1;
                    const QString type = decide(readGroup(group));
                    if (!type.isEmpty()) {
                        word = QStringLiteral(" ") + type;
                        group.clear();
                    }
                }
            }
            result += word;
            result += group;
            word.clear();
        }
        if (i < n) word += text.at(i++);
    }
    return result.isEmpty() ? text : result;
}

// Only the first NUMERIC of the text; its group is the first "(...)" after it.
QString narrowFirstNumeric(const QString& text, Decision decide) {
    const QString rest = textAfter(text, kNumeric);
    const int close = pos(rest, QStringLiteral(")"));
    const int open = pos(rest, QStringLiteral("("));
    // No ")" after the NUMERIC, or none after its "(": the column stays as written.
    if (close == 0 || (open > 0 && rest.indexOf(u')', open) < 0)) return text;
    const QString group =
        open > 0 ? extract(rest, open, rest.indexOf(u')', open) + 2 - open) : QString();
    const QString type = decide(readGroup(group));
    if (type.isEmpty()) return text;
    return replaceFirst(replaceFirst(text, kNumeric, type), group, QString());
}

bool hasNumericTable(const QString& text) {
    return contains(text, kNumeric) && contains(text, QStringLiteral("TABLE"));
}

}  // namespace

QString narrowEveryNumericForDb2(const QString& text) {
    return scanNumericColumns(text, decideCreatedForDb2);
}

QString narrowEveryNumericForFirebird(const QString& text) {
    return scanNumericColumns(text, decideCreatedForFirebird);
}

QString narrowNumericForDb2(const QString& text) {
    if (!hasNumericTable(text)) return text;
    if (contains(text, QStringLiteral("CREATE"))) return narrowEveryNumericForDb2(text);
    return narrowFirstNumeric(text, decideAlteredForDb2);
}

QString narrowNumericForFirebird(const QString& text) {
    if (!hasNumericTable(text)) return text;
    if (contains(text, QStringLiteral("CREATE"))) return narrowEveryNumericForFirebird(text);
    return narrowFirstNumeric(text, decideAlteredForFirebird);
}

}  // namespace qv::dialect
