#include "runner/RunErrors.h"

#include "core/Text.h"
#include "db/sql/Backend.h"
#include "runner/LocalDates.h"
#include "runner/RunLog.h"

namespace qv {

QString runErrorMessage(const texts::UserTexts& texts, const std::exception& error, int line) {
    if (const auto* c = dynamic_cast<const ConversionError*>(&error))
        return texts::notAnIntegerMessage(texts, c->text(), line);
    if (const auto* d = dynamic_cast<const DateConversionError*>(&error))
        return texts::notADateMessage(texts, d->text(), line);
    if (const auto* l = dynamic_cast<const LogError*>(&error))
        return texts.cannotWriteLog + l->message();
    if (const auto* c = dynamic_cast<const db::ConnectionLost*>(&error))
        return texts.connectionLost + c->message();
    return userMessage(error);
}

}  // namespace qv
