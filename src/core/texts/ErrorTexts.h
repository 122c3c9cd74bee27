#pragma once
// The text of each error code, from the catalogue of the interface language.

#include "core/Error.h"
#include "core/texts/UserTexts.h"

namespace qv::texts {

QString errorText(const Error& error, const UserTexts& texts);

// Fills "%1".."%9" of `format` with `args` in one pass: an argument's own "%1" stays as it is.
QString fillArguments(const QString& format, const QStringList& args);

}  // namespace qv::texts
