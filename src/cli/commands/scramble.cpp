// quorvane-cli scramble: the line of senhabd.dat for a password read on standard input.

#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/StandardStreams.h"
#include "core/BuildLanguage.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/texts/CommandLineTexts.h"
#include "core/texts/UserTexts.h"
#include "db/PasswordScrambling.h"

namespace {

// Reads bytes up to the first newline or end of input, so only the first line is the password. A
// trailing carriage return from a CRLF line is dropped, and the bytes are decoded with
// fromCodePage rather than as UTF-8.
QString readPassword() {
    std::string bytes;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') bytes.push_back(char(c));
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    return qv::fromCodePage(QByteArray::fromStdString(bytes));
}

int scramble(const QStringList& args) {
    // Any argument at all is a usage error (64). The password comes only from standard input.
    if (!args.isEmpty()) {
        qv::cli::writeText(stderr, qv::texts::commandLineTexts().commandMessage.arg(
                                       QStringLiteral("scramble"),
                                       qv::texts::commandLineTexts().scrambleTakesNoArguments));
        return 64;
    }
    try {
        // A password that scramblePassword refuses throws qv::Error, which gives 65. The help text
        // gives the limits: 40 characters, each from 33 to 126.
        const QString line = qv::db::scramblePassword(readPassword());
        // The scrambled line is encoded with toCodePage and written as raw bytes, followed by a
        // single newline.
        const QByteArray out = qv::toCodePage(line);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const qv::Error& e) {
        qv::cli::writeText(stderr,
                           qv::texts::commandLineTexts().commandMessage.arg(
                               QStringLiteral("scramble"),
                               qv::userMessage(e, qv::texts::userTexts(qv::kBuildLanguage))));
        return 65;
    }
}

const qv::cli::RegisterCommand registerScramble(
    "scramble",
    {"print the senhabd.dat line for a password read on standard input",
     "Usage: quorvane-cli scramble < password.txt > senhabd.dat\n\n"
     "Reads one line (the password) on standard input and prints the scrambled line that\n"
     "senhabd.dat holds. The password has at most 40 characters, each from 33 (!) to 126 (~);\n"
     "anything else is refused with exit code 65. An empty line gives the empty password.",
     scramble});

}  // namespace
