/*
 * Takes the value that follows a switch and moves the caller's index onto it.
 */
#include "cli/Options.h"

#include "core/texts/CommandLineTexts.h"

namespace qv::cli {

std::optional<QString> switchValue(const QStringList& args, qsizetype& i, QString& error) {
    // For example, "--dir --force" counts as a missing value.
    const bool hasValue = i + 1 < args.size() && !args.at(i + 1).startsWith(QStringLiteral("--"));
    if (!hasValue) {
        error = args.at(i) + texts::commandLineTexts().switchNeedsValue;
        return std::nullopt;
    }
    return args.at(++i);
}

}  // namespace qv::cli
