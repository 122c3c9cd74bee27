/*
 * Checks the text helpers against expected values: ASCII-only upper-casing, trimming of codes up
 * to 32, 1-based positions and extraction with out-of-range arguments clamped. It also covers
 * strict integer parsing, replace with first or all matches in exact or any case, and list text
 * split and joined with CR LF. Last, the fast searches must give the same index as QString's
 * search.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/Text.h"

using namespace qv;

namespace {
QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}
}  // namespace

TEST(Text, UpperCasingTouchesAsciiOnly) {
    // Only a to z change: á, ç, é and ß stay as they are.
    EXPECT_EQ(upperAscii(S(u"create tábua çé ß")), S(u"CREATE TáBUA çé ß"));
    EXPECT_EQ(upperAscii(QString()), QString());
}

TEST(Text, TrimRemovesCodesUpTo32Only) {
    // Control codes and spaces go from both ends, \x01 and \x1f included; the space inside "a b"
    // stays.
    EXPECT_EQ(trim(S(u"\t\r\n \x01"
                     u"abc \x1f")),
              S(u"abc"));
    EXPECT_EQ(trim(S(u"\u00a0abc\u00a0")), S(u"\u00a0abc\u00a0"));  // no-break space stays
    EXPECT_EQ(trim(S(u"   ")), QString());
    EXPECT_EQ(trim(S(u"a b")), S(u"a b"));
}

TEST(Text, PositionAndContainsAreCaseSensitive) {
    // Positions count from 1 and 0 means not found: "CONSTRAINT" starts at index 7 of
    // "TABELA_CONSTRAINTS", so pos gives 8. An empty pattern also gives 0.
    EXPECT_EQ(pos(S(u"TABELA_CONSTRAINTS"), S(u"CONSTRAINT")), 8);
    EXPECT_EQ(pos(S(u"abc"), S(u"B")), 0);
    EXPECT_EQ(pos(S(u"abc"), QString()), 0);
    EXPECT_TRUE(contains(S(u"TABELA_CONSTRAINTS"), S(u"CONSTRAINT")));
    EXPECT_FALSE(contains(S(u"constraint"), S(u"CONSTRAINT")));
}

TEST(Text, ExtractOutOfRange) {
    struct Case {
        int index, count;
        const char16_t* want;
    };
    // Index and count on "abcdef" from 1: {4,100} stops at the end with "def", and {-5,1} still
    // gives "a". An index past the end (7) or a count of zero or less gives an empty string.
    const Case cases[] = {
        {1, 3, u"abc"}, {2, 2, u"bc"}, {0, 2, u"ab"}, {-5, 1, u"a"}, {4, 100, u"def"},
        {6, 1, u"f"},   {7, 1, u""},   {3, -1, u""},  {3, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extract(S(u"abcdef"), c.index, c.count), S(c.want)) << c.index << "," << c.count;
}

TEST(Text, IntegerConversion) {
    struct Case {
        const char16_t* text;
        std::optional<int> want;
    };
    // Leading spaces are accepted but a leading tab or a trailing space is not; a sign must touch
    // the digits. The int range is exact: 2147483647 parses and 2147483648 does not. Wherever
    // tryToInt gives nothing, toInt throws Error.
    const Case cases[] = {
        {u"500", 500},
        {u"  42", 42},
        {u"-5", -5},
        {u"+7", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", std::nullopt},
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"5 ", std::nullopt},
        {u"- 5", std::nullopt},
        {u"1.0", std::nullopt},
        {u"-", std::nullopt},
        {u"\t5", std::nullopt},
        {u"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tryToInt(S(c.text)), c.want) << QString::fromUtf16(c.text).toStdString();
        if (!c.want) {
            EXPECT_THROW(toInt(S(c.text)), Error);
        }
    }
}

TEST(Text, ReplaceModes) {
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* with;
        ReplaceCount count;
        ReplaceCase letterCase;
        const char16_t* want;
    };
    using C = ReplaceCount;
    using L = ReplaceCase;
    const Case cases[] = {
        {u"a NUMBER b NUMBER", u" NUMBER", u" NUMERIC", C::First, L::Exact, u"a NUMERIC b NUMBER"},
        {u"a NUMBER b NUMBER", u" NUMBER", u" NUMERIC", C::All, L::Exact, u"a NUMERIC b NUMERIC"},
        {u"a number b Number", u" NUMBER", u" NUMERIC", C::All, L::Exact, u"a number b Number"},
        {u"a number b Number", u" NUMBER", u" NUMERIC", C::All, L::Any, u"a NUMERIC b NUMERIC"},
        {u"a number b Number", u" NUMBER", u" NUMERIC", C::First, L::Any, u"a NUMERIC b Number"},
        // No overlap, left to right.
        {u"aaaa", u"aa", u"b", C::All, L::Exact, u"bb"},
        {u"aaa", u"aa", u"b", C::All, L::Exact, u"ba"},
        // Inserted text is never searched again.
        {u"X DATE", u" DATE", u" DATE DATE", C::All, L::Any, u"X DATE DATE"},
        {u"ab", u"a", u"aa", C::All, L::Exact, u"aab"},
        // Empty pattern changes nothing; empty replacement deletes.
        {u"abc", u"", u"x", C::All, L::Exact, u"abc"},
        {u"NOCYCLE x NOCYCLE", u"NOCYCLE", u"", C::All, L::Exact, u" x "},
        {u"", u"a", u"b", C::All, L::Any, u""},
    };
    // Matches are found left to right without overlap ("aaa" gives "ba"). Inserted text is not
    // searched again, an empty pattern leaves the text alone, and an empty replacement deletes.
    for (const Case& c : cases)
        EXPECT_EQ(replace(S(c.text), S(c.pattern), S(c.with), c.count, c.letterCase), S(c.want))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Text, StringListWholeText) {
    struct Case {
        QString text;
        QStringList want;
    };
    // CR, LF and CR LF each make one break. A final break adds no empty line, an empty text gives
    // no lines, and a NUL ends the text.
    const Case cases[] = {
        {QStringLiteral("X;\r\nY"), {"X;", "Y"}},
        {QStringLiteral("a\rb\nc"), {"a", "b", "c"}},
        {QStringLiteral("a\n\rb"), {"a", "", "b"}},  // LF CR is two breaks
        {QStringLiteral("a\r\n"), {"a"}},            // final break adds nothing
        {QStringLiteral("a\r\n\r\nb"), {"a", "", "b"}},
        {QStringLiteral("\r\n"), {""}},
        {QString(), {}},
        {QString::fromUtf16(u"a\r\nb\0c\r\nd", 10), {"a", "b"}},  // NUL ends the text
    };
    for (const Case& c : cases) EXPECT_EQ(splitListText(c.text), c.want) << c.text.toStdString();

    // listText puts CR LF after every line, the last one included, and gives an empty string for
    // no lines.
    EXPECT_EQ(listText({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(listText({}), QString());
}

TEST(Text, AppendingSlotsKeepsLinesApart) {
    // Setting the whole text to old whole text + trimmed slot never joins two slots' lines.
    QStringList list;
    // Because listText ends in CR LF, the appended slot starts on a line of its own. A slot that
    // trims to nothing is skipped and adds no blank line.
    for (const QString& slot :
         {QStringLiteral("X;\r\nY"), QStringLiteral("  Z;  "), QStringLiteral(" \r\n ")}) {
        const QString t = trim(slot);
        if (t.isEmpty()) continue;
        list = splitListText(listText(list) + t);
    }
    EXPECT_EQ(list, (QStringList{"X;", "Y", "Z;"}));
}

// The fast searches give what QString's own search gives, case folding included.
TEST(Text, FastSearchesAgreeWithQString) {
    // The texts include a surrogate pair, private-use characters and letters whose case folding is
    // not one to one. The searches start at 0, at 3 and at the very end.
    const QStringList texts = {"ALTER TABLE T ADD C DATE;",
                               "insert 'Sem data' Date",
                               "",
                               "ſtatus ſ K",
                               "DAte dATE date",
                               "É é ß SS ss",
                               "\xF0\x9F\x98\x80 date",
                               "A \uE000 \uE001b"};
    const QStringList needles = {"DATE", " date", "s",   "K",    "",      "É",       "SS",
                                 "x",    "ss",    "e d", "ATE;", "T aDD", "\uE001B", "\uE000"};
    for (const QString& t : texts) {
        for (const QString& n : needles) {
            for (qsizetype from : {qsizetype(0), qsizetype(3), t.size()}) {
                EXPECT_EQ(qv::indexOfExact(t, n, from), t.indexOf(n, from, Qt::CaseSensitive))
                    << t.toStdString() << " / " << n.toStdString() << " @" << from;
                EXPECT_EQ(qv::indexOfAnyCase(t, n, from), t.indexOf(n, from, Qt::CaseInsensitive))
                    << t.toStdString() << " / " << n.toStdString() << " @" << from;
            }
        }
    }
}
