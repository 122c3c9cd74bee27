// quorvane-cli scramble, run as a program.

#include <gtest/gtest.h>

#include <QProcess>

#include "common/QtPrinters.h"
#include "core/CodePage.h"
#include "db/PasswordScrambling.h"

namespace {

// The exit code and both pipes' raw bytes, left undecoded so the output can go through the code
// page before it is compared.
struct Outcome {
    int exitCode;
    QByteArray out, err;
};

// Starts the CLI's scramble command with the given bytes on standard input. It waits up to ten
// seconds and returns whatever the program left on its pipes.
Outcome scramble(const QByteArray& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // as this process reads it
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QV_CLI_PATH), {QStringLiteral("scramble")});
    p.write(input);
    // Closing standard input gives the program end of input right after the bytes written.
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST(ScrambleCommand, PrintsTheLineThatDecodesToThePassword) {
    // "Mekovw" scrambles to accented capitals: senhabd.dat holds them in the code page.
    for (const QByteArray& password :
         {QByteArray("s3cr#t!"), QByteArray(""), QByteArray(40, '~'), QByteArray("Mekovw")}) {
        // Output must be one line ending in LF. Chopping it off leaves the code-page bytes that,
        // read back and descrambled, give the password again.
        const Outcome r = scramble(password + "\n");
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        ASSERT_TRUE(r.out.endsWith('\n'));
        EXPECT_EQ(qv::db::descramblePassword(qv::fromCodePage(r.out.chopped(1))),
                  QString::fromLatin1(password));
    }
    // With CR LF input the CR is not taken as part of the password: "abc\r\n" descrambles to
    // "abc".
    EXPECT_EQ(qv::db::descramblePassword(qv::fromCodePage(scramble("abc\r\n").out.chopped(1))),
              "abc");
}

TEST(ScrambleCommand, RefusesWithAClearMessage) {
    for (const QByteArray& input :
         {QByteArray(41, 'a'), QByteArray("two words"), QByteArray("a\xc3\xa7\xc3\xa3o"),
          QByteArray("ab\032cd")}) {  // Ctrl-Z ends a Windows text stream: "ab" would pass
        // 41 characters is one over the limit of 40; the space, the two-byte UTF-8 letters and the
        // Ctrl-Z all fall outside 33 to 126. Each input is refused with exit code 65 and nothing
        // on standard output.
        const Outcome r = scramble(input + "\n");
        EXPECT_EQ(r.exitCode, 65);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("at most 40") || r.err.contains("33 (!) to 126 (~)"))
            << r.err.constData();
    }
}

}  // namespace
