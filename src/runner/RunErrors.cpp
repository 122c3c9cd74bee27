/*
 * Turns the error that ended a run into its message. Some codes of the package's own Error are
 * rewritten into run-specific codes that add the statement line. Log failures collapse into one
 * code that carries the original message. Anything else, including foreign exceptions, keeps its
 * usual message.
 */
#include "runner/RunErrors.h"

#include <optional>

#include "core/Error.h"

namespace qv {

namespace {

// The run's own form of `error`, if it has one.
std::optional<Error> runError(const std::exception& error, int line,
                              const texts::UserTexts& texts) {
    // Exceptions other than Error have no run form and fall back to their plain message.
    const auto* own = dynamic_cast<const Error*>(&error);
    if (!own) return std::nullopt;
    const QString at = QString::number(line);
    switch (own->code()) {
        case ErrorCode::NotAnInteger:
            return Error(ErrorCode::RunValueNotAnInteger, {own->arg(0), at});
        case ErrorCode::NotADate:
            return Error(ErrorCode::RunValueNotADate, {own->arg(0), at});
        case ErrorCode::LogNotWritten:
        case ErrorCode::LogExists:
        case ErrorCode::LogNotOpen:
            // The three log codes become one, keeping the original message as its single argument.
            return Error(ErrorCode::RunLogNotWritten, {userMessage(error, texts)});
        case ErrorCode::ConnectionLost:
            return Error(ErrorCode::RunConnectionLost, {own->arg(0)});
        // Codes not listed keep their own message unchanged.
        default:
            return std::nullopt;
    }
}

}  // namespace

QString runErrorMessage(const texts::UserTexts& texts, const std::exception& error, int line) {
    if (const std::optional<Error> own = runError(error, line, texts))
        return userMessage(*own, texts);
    return userMessage(error, texts);
}

}  // namespace qv
