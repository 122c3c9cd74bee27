#include "db/PasswordScrambling.h"

#include <QRandomGenerator>
#include <array>
#include <bitset>

namespace qv::db {

namespace {

constexpr int kMaxLength = 40;
constexpr int kLastPosition = 254;

// Key material. The length key: 40 distinct ASCII letters and digits.
const QString kLengthKey = QStringLiteral("HJI6vuAifVeYdr058NTEqOxbwWRmZzL9n32PoasK");

// The symbol alphabet: 88 printable ASCII characters and 6 accented capitals.
const QString kAlphabet = QStringLiteral(
    "i]cky$HKo%{}ÓL=zQ;l),bw6*<>a-J2I_8GpCrsFÚ.dte@ÍnTmÁ:Z(R[fÇÉ/"
    "UM?VXEBP4O&jhg|YW71Dx#0!Aqu53vSN+9");

// The position set, lowest first.
constexpr std::array<int, kMaxLength> kPositions = {
    1,   7,   10,  23,  48,  56,  57,  60,  63,  64,  67,  68,  75,  80,
    84,  92,  94,  95,  112, 128, 135, 138, 139, 141, 149, 152, 154, 155,
    169, 176, 182, 208, 212, 214, 218, 233, 240, 241, 249, 253};

const std::bitset<256> kPositionSet = [] {
    std::bitset<256> set;
    for (int p : kPositions) set.set(p);
    return set;
}();

// The plain character for alphabet position p (1 to 94); 0 stands for "not in the alphabet".
QChar plainFor(int p) {
    if (p >= 1 && p <= 26) return QChar(p + 64);
    if (p >= 27 && p <= 36) return QChar(p + 21);
    if (p >= 37 && p <= 62) return QChar(p + 60);
    if (p >= 63 && p <= 77) return QChar(p - 30);
    if (p >= 78 && p <= 84) return QChar(p - 20);
    if (p >= 85 && p <= 90) return QChar(p + 6);
    if (p >= 91 && p <= 94) return QChar(p + 32);
    return QChar('@');
}

// The alphabet position (1 to 94) whose plain character is c.
int positionOf(QChar c) {
    for (int p = 1; p <= 94; ++p)
        if (plainFor(p) == c) return p;
    return 0;
}

// 1-based; past the end of the line reads as outside the alphabet.
QChar charAt(const QString& s, int position) {
    return position <= s.size() ? s.at(position - 1) : QChar(0);
}

QChar randomSymbol() {
    return kAlphabet.at(QRandomGenerator::global()->bounded(int(kAlphabet.size())));
}

}  // namespace

QString descramblePassword(const QString& scrambled) {
    const int length = scrambled.isEmpty() ? 0 : int(kLengthKey.indexOf(scrambled.back())) + 1;
    QString result;
    int counter = kMaxLength;
    for (int i = kLastPosition; i >= 1; --i) {
        if (!kPositionSet.test(i)) continue;
        if (counter <= length) result += plainFor(int(kAlphabet.indexOf(charAt(scrambled, i))) + 1);
        --counter;
    }
    return result;
}

QString scramblePassword(const QString& password) {
    if (password.size() > kMaxLength)
        throw Error(ErrorCode::PasswordTooLong,
                    {QString::number(password.size()), QString::number(kMaxLength)});
    for (QChar c : password)
        if (c.unicode() < 33 || c.unicode() > 126) throw Error(ErrorCode::PasswordCharacters);
    QString line;
    for (int i = 0; i < kLastPosition; ++i) line += randomSymbol();
    // The password's first character sits at the highest position used, its last at the lowest.
    const auto length = int(password.size());
    for (int k = 0; k < length; ++k)
        line[kPositions[length - 1 - k] - 1] = kAlphabet.at(positionOf(password.at(k)) - 1);
    // The last character carries the length; for 0 a character outside the length key.
    line += length == 0 ? QChar('#') : kLengthKey.at(length - 1);
    return line;
}

}  // namespace qv::db
