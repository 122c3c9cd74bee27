// Arbitrary lines through descramblePassword: at most 40 printable characters, never a read past
// the line. Inputs that are valid passwords go through scramblePassword and back unchanged.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "db/PasswordScrambling.h"

namespace {

bool printable(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 33 || c.unicode() > 126) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString password = qv::db::descramblePassword(line);
    if (password.size() > 40 || !printable(password)) std::abort();
    if (line.size() <= 40 && printable(line) &&
        qv::db::descramblePassword(qv::db::scramblePassword(line)) != line)
        std::abort();
    return 0;
}
