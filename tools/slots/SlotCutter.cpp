#include "SlotCutter.h"

#include "core/Text.h"

namespace qv::slotcut {

namespace {

const QString kBreak = QStringLiteral("\r\n");

bool blankAt(const QString& line, qsizetype i) {
    return i >= 0 && i < line.size() && line.at(i).unicode() <= 32;
}

// Whether each line ends inside a quoted literal, reading the script from its start.
QList<bool> literalOpenAfter(const QStringList& lines) {
    QList<bool> open;
    open.reserve(lines.size());
    bool inside = false;
    for (const QString& line : lines) {
        inside = (line.count(u'\'') % 2 == 1) != inside;
        open.append(inside);
    }
    return open;
}

enum class Cut { Clean, LosesBlanks, LosesLiteralBlanks };

// A cut after line `last` (0-based) loses what trimming the two pieces removes: the blanks
// (or empty lines) that end the one and begin the other. Outside a literal that changes no
// statement; inside one it changes the data.
Cut classifyCut(const QStringList& lines, const QList<bool>& open, qsizetype last) {
    const QString& before = lines.at(last);
    const QString& after = lines.at(last + 1);
    const bool loses = before.isEmpty() || after.isEmpty() || blankAt(before, before.size() - 1) ||
                       blankAt(after, 0);
    if (!loses) return Cut::Clean;
    return open.at(last) ? Cut::LosesLiteralBlanks : Cut::LosesBlanks;
}

QString literalProblem(const QStringList& lines, qsizetype last) {
    const bool begins = lines.at(last + 1).isEmpty() || blankAt(lines.at(last + 1), 0);
    return QStringLiteral(
               "a piece would %1 inside a quoted literal at line %2, whose blanks "
               "would be lost when the slot is trimmed")
        .arg(begins ? QStringLiteral("begin") : QStringLiteral("end"))
        .arg(begins ? last + 2 : last + 1);
}

// The end (one past the last line) of a piece that starts at `start` and may reach
// `greedyEnd`: the latest clean cut, else the latest that loses only blanks between tokens,
// else -1.
qsizetype chooseEnd(const QStringList& lines, const QList<bool>& open, qsizetype start,
                    qsizetype greedyEnd) {
    if (greedyEnd == lines.size()) return greedyEnd;
    qsizetype harmless = -1;
    for (qsizetype end = greedyEnd; end > start; --end) {
        const Cut cut = classifyCut(lines, open, end - 1);
        if (cut == Cut::Clean) return end;
        if (cut == Cut::LosesBlanks && harmless < 0) harmless = end;
    }
    return harmless;
}

}  // namespace

CutResult cutIntoPieces(const QString& script, const CutOptions& options) {
    CutResult result;
    const QStringList lines = splitListText(script);
    const QList<bool> open = literalOpenAfter(lines);
    qsizetype start = 0;
    while (start < lines.size()) {
        qsizetype end = start;  // one past the piece's last line
        qsizetype chars = 0;
        while (end < lines.size() && end - start < options.maxLines) {
            const qsizetype add = lines.at(end).size() + (end > start ? kBreak.size() : 0);
            if (chars + add > options.maxChars) break;
            chars += add;
            ++end;
        }
        if (end == start) {
            result.error = QStringLiteral("line %1 has %2 characters, more than a slot holds (%3)")
                               .arg(start + 1)
                               .arg(lines.at(start).size())
                               .arg(options.maxChars);
            return result;
        }
        const qsizetype chosen = chooseEnd(lines, open, start, end);
        if (chosen < 0) {
            result.error = literalProblem(lines, end - 1);
            return result;
        }
        end = chosen;
        result.pieces.append(lines.mid(start, end - start).join(kBreak));
        start = end;
    }
    if (result.pieces.size() > options.maxPieces) {
        result.error = QStringLiteral("the script needs %1 pieces, more than the %2 slots")
                           .arg(result.pieces.size())
                           .arg(options.maxPieces);
        result.pieces.clear();
    }
    return result;
}

QString utf16Literal(const QString& text) {
    QString out = QStringLiteral("u\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += QChar(c);
        } else if (c == u'\n') {
            out += QStringLiteral("\\n\"\n    u\"");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c < 32 || (c >= 127 && c < 160)) {
            out += QStringLiteral("\\%1").arg(int(c), 3, 8, QLatin1Char('0'));
        } else if (c < 127) {
            out += QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            out += QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out += QStringLiteral("\\ufffd");  // a lone surrogate has no spelling in a literal
        } else {
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    out += u'"';
    return out;
}

QString unitSource(int unit, const QStringList& slotTexts, const QString& origin) {
    QString out = QStringLiteral(
                      "// Generated by qv-script-slots from %1. Do not edit.\n"
                      "#include \"script/Scripts.h\"\n\n"
                      "namespace qv::Script%2 {\n\n"
                      "const char16_t* const slotTexts[%3] = {\n")
                      .arg(origin)
                      .arg(unit)
                      .arg(kSlotsPerUnit);
    for (int i = 0; i < kSlotsPerUnit; ++i) {
        out += QStringLiteral("    // slot %1\n    ").arg(i + 1);
        out += utf16Literal(i < slotTexts.size() ? slotTexts.at(i) : QString());
        out += QStringLiteral(",\n");
    }
    out += QStringLiteral("};\n\n}  // namespace qv::Script%1\n").arg(unit);
    return out;
}

QString baseSource(const QStringList& pieces, const QString& origin) {
    QString out = QStringLiteral(
                      "// Generated by qv-script-slots from %1. Do not edit.\n"
                      "#include \"script/Scripts.h\"\n\n"
                      "namespace qv::ScriptBase {\n\n"
                      "const int slotCount = %2;\n"
                      "const char16_t* const slotTexts[%3] = {\n")
                      .arg(origin)
                      .arg(pieces.size())
                      .arg(qMax<qsizetype>(pieces.size(), 1));
    for (const QString& piece : pieces)
        out += QStringLiteral("    ") + utf16Literal(piece) + QStringLiteral(",\n");
    if (pieces.isEmpty()) out += QStringLiteral("    u\"\",\n");
    out += QStringLiteral("};\n\n}  // namespace qv::ScriptBase\n");
    return out;
}

}  // namespace qv::slotcut
