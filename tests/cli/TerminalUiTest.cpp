/*
 * Runs the terminal dialogs against a temporary file standing in for the terminal. For each fixed
 * answer, a confirmation returns that answer and is echoed with it, an error gets an "error: "
 * prefix, and opening a text file writes nothing. The progress value is kept without anything
 * being drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/TerminalUi.h"

using namespace qv;

namespace {

// Flushes, then rewinds to the start, and reads the whole file back byte by byte.
std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    return out;
}

}  // namespace

TEST(TerminalUi, DialogsGoToTheStreamAndConfirmationsGetTheFixedAnswer) {
    for (Answer fixed : {Answer::No, Answer::Yes}) {
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        {
            // The inner block ends the dialog before the stream is read, so anything it writes as
            // it ends is in the comparison.
            cli::TerminalUi ui(fixed, f);
            // CR LF in the message comes out as LF, followed by the answer line.
            EXPECT_EQ(ui.confirm("Linha 1\r\nLinha 2", DefaultButton::Yes), fixed);
            ui.setProgress(42);  // not a terminal: nothing drawn, the value kept
            EXPECT_EQ(ui.progress(), 42);
            ui.showError("Erro tentando conectar com o Banco de Dados\nI/O error");
            EXPECT_TRUE(ui.openTextFile("LogExecucao_1.txt"));
        }
        // The Yes answer names the switch that fixed it; the No answer names none.
        const std::string answer = fixed == Answer::Yes ? "-> Sim (--yes)\n" : "-> Não\n";
        EXPECT_EQ(contents(f),
                  "Linha 1\nLinha 2\n" + answer +
                      "error: Erro tentando conectar com o Banco de Dados\nI/O error\n");
        std::fclose(f);
    }
}
