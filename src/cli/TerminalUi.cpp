/*
 * Writes the engine's dialogs as lines and redraws a percentage in place. print ends any open
 * progress line first, so a message never shares that line.
 */
#include "cli/TerminalUi.h"

#include <unistd.h>

#include "cli/StandardStreams.h"
#include "core/texts/CommandLineTexts.h"

namespace qv::cli {

// Progress is drawn only when out is a terminal. On a pipe or a file, setProgress just records the
// value.
TerminalUi::TerminalUi(Answer answer, std::FILE* out)
    : answer_(answer), out_(out), drawProgress_(isatty(fileno(out)) != 0) {}

TerminalUi::~TerminalUi() {
    endProgressLine();
}

void TerminalUi::print(const QString& text) {
    endProgressLine();
    // Dialog texts use CR LF or LF; a terminal wants LF only.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    writeText(out_, lines + QLatin1Char('\n'));
}

void TerminalUi::endProgressLine() {
    if (!progressLineOpen_) return;
    std::fputc('\n', out_);
    progressLineOpen_ = false;
}

void TerminalUi::showMessage(const QString& text) {
    print(text);
}

void TerminalUi::showError(const QString& text) {
    print(texts::commandLineTexts().shownError + text);
}

Answer TerminalUi::confirm(const QString& text, DefaultButton) {
    print(text);
    // The fixed answer is printed after the question, so the output shows what was chosen.
    print(answer_ == Answer::Yes ? texts::commandLineTexts().answeredYes
                                 : texts::commandLineTexts().answeredNo);
    return answer_;
}

void TerminalUi::setProgress(int percent) {
    progress_ = percent;
    if (!drawProgress_) return;
    // The carriage return rewrites the same line. %3d pads 7 to "  7%", so each value covers the
    // one before.
    std::fprintf(out_, "\r%3d%%", percent);
    std::fflush(out_);
    progressLineOpen_ = true;
}

}  // namespace qv::cli
