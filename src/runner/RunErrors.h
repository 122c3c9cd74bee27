#pragma once
// An error that ends a run, told with what the run knows of it: the statement's line beside a
// value of the script, and what kind of failure a lost log or connection is.

#include <exception>

#include "core/texts/UserTexts.h"

namespace qv {

// The message of an error that ended a run, in the language of `texts`. `line` is the 1-based
// first line of the statement being processed.
QString runErrorMessage(const texts::UserTexts& texts, const std::exception& error, int line);

}  // namespace qv
