/*
 * Dispatches the command line to one command from a name-keyed table. With no arguments it prints
 * help to stderr and returns 64. With --help or -h first it prints the list and every command's
 * usage. With an unknown name it reports it and returns 64; otherwise it hands the remaining
 * arguments to the command's run. Signals are taken over before QCoreApplication exists, while no
 * other thread has started.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "cli/Command.h"
#include "cli/StandardStreams.h"
#include "core/InterruptionSignals.h"
#include "core/texts/CommandLineTexts.h"
#include "db/firebird/ClientSignals.h"

namespace qv::cli {

std::map<std::string, Command>& commands() {
    // A function-local static is built on first use, whatever the order of static initialisation.
    static std::map<std::string, Command> table;
    return table;
}

}  // namespace qv::cli

namespace {

void printHelp(FILE* out) {
    std::fprintf(out, "Usage: quorvane-cli <command> [options]\n\nCommands:\n");
    for (const auto& [name, cmd] : qv::cli::commands())
        std::fprintf(out, "  %-10s %s\n", name.c_str(), cmd.summary.c_str());
    std::fprintf(out, "\n'quorvane-cli <command> --help' describes a command's options.\n");
}

}  // namespace

int main(int argc, char** argv) {
    qv::cli::useBinaryStandardStreams();
    // A run stops at its next statement; the other commands have no such point to stop at.
    const bool run = argc > 1 && std::strcmp(argv[1], "run") == 0;
    qv::installInterruptionSignals(run ? qv::FirstSignal::StopsTheRun
                                       : qv::FirstSignal::EndsTheProcess);
    qv::db::firebird::leaveSignalsToTheProgram();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printHelp(args.isEmpty() ? stderr : stdout);
        if (args.isEmpty()) return 64;
        // --help describes every switch of every command.
        for (const auto& [name, cmd] : qv::cli::commands())
            std::printf("\n%s\n", cmd.usage.c_str());
        return 0;
    }
    // takeFirst removes the command's name, so run receives only its options.
    const std::string name = args.takeFirst().toStdString();
    auto it = qv::cli::commands().find(name);
    if (it == qv::cli::commands().end()) {
        qv::cli::writeText(
            stderr, qv::texts::commandLineTexts().unknownCommand.arg(QString::fromStdString(name)));
        printHelp(stderr);
        return 64;
    }
    if (args.contains("--help") || args.contains("-h")) {
        std::fprintf(stdout, "%s\n", it->second.usage.c_str());
        return 0;
    }
    return it->second.run(args);
}
