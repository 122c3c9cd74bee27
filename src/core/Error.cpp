/*
 * Each Error renders its fall-back text once, at construction, and keeps it as UTF-8 for what().
 * userMessage renders an Error anew in the caller's language.
 */
#include "core/Error.h"

#include "core/texts/ErrorTexts.h"
#include "core/texts/Languages.h"

namespace qv {

Error::Error(ErrorCode code, QStringList args) : code_(code), args_(std::move(args)) {
    utf8_ = texts::errorText(*this, texts::fallbackTexts()).toUtf8();
}

bool hasCode(const std::exception& error, ErrorCode code) {
    const auto* own = dynamic_cast<const Error*>(&error);
    return own && own->code() == code;
}

QString userMessage(const std::exception& error, const texts::UserTexts& texts) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return texts::errorText(*own, texts);
    return QString::fromUtf8(error.what());
}

}  // namespace qv
