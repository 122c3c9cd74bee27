// The password scrambling of senhabd.dat.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "common/QtPrinters.h"
#include "db/PasswordScrambling.h"

namespace qv::db {
namespace {

// The seeded generator makes any failure repeat on the next run. bounded(94) yields 0 to 93, so
// every character is in 33..126, printable ASCII without the blank. Each length from 0 to 40 gets
// five passwords, and a failure prints the scrambled line.
TEST(DescramblePassword, RoundTripOfRandomPasswords) {
    QRandomGenerator random(12345);
    for (int length = 0; length <= 40; ++length) {
        for (int round = 0; round < 5; ++round) {
            QString password;
            for (int i = 0; i < length; ++i) password += QChar(33 + random.bounded(94));
            const QString line = scramblePassword(password);
            EXPECT_EQ(descramblePassword(line), password) << line.toStdString();
        }
    }
}

TEST(DescramblePassword, EveryPrintableCharacterSurvives) {
    QString all;
    for (int c = 33; c <= 126; ++c) all += QChar(c);
    // The 94 characters go through in pieces of 40, 40 and 14, because 40 characters is the
    // longest password scramblePassword accepts.
    for (qsizetype i = 0; i < all.size(); i += 40)
        EXPECT_EQ(descramblePassword(scramblePassword(all.mid(i, 40))), all.mid(i, 40));
}

// lengthChar is the last symbol of a real nine-character line, so it tells the descrambler to
// expect nine characters. A blank line with it yields nine "@", and so does a line of symbols
// outside the alphabet. The same line ending in '#' gives an empty password.
TEST(DescramblePassword, DefinedResultsForOddLines) {
    const QString full = scramblePassword("Segredo#1");
    const QChar lengthChar = full.back();
    struct Case {
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {"", ""},                                  // empty file or line: empty password
        {full.chopped(1) + '#', ""},               // last character outside the length key
        {QString(" ") + lengthChar, "@@@@@@@@@"},  // positions past the end read as "@"
        {QString(254, QChar(0x263A)) + lengthChar, "@@@@@@@@@"},  // symbols outside the alphabet
        {full, "Segredo#1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(descramblePassword(c.line), c.expected) << c.line.toStdString();
}

// A password must be printable ASCII of at most 40 characters. A blank, a tab or an accented
// letter throws Error, and so do 41 characters.
TEST(ScramblePassword, RefusesWhatTheLineCannotCarry) {
    EXPECT_THROW(scramblePassword(QString(41, 'a')), Error);
    EXPECT_THROW(scramblePassword("with blank"), Error);
    EXPECT_THROW(scramblePassword(QString::fromUtf8("ação")), Error);
    EXPECT_THROW(scramblePassword(QString("tab\t")), Error);
    EXPECT_NO_THROW(scramblePassword(QString(40, '~')));
}

}  // namespace
}  // namespace qv::db
