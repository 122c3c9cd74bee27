#pragma once
// The message of an error that ends a run, told in the interface language where the script or
// the log caused it.

#include <QString>
#include <exception>

#include "core/texts/UserTexts.h"

namespace qv {

// `line` is the 1-based first line of the statement being processed.
QString runErrorMessage(const texts::UserTexts& texts, const std::exception& error, int line);

}  // namespace qv
