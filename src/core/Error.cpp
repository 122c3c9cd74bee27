#include "core/Error.h"

namespace qv {

Error::Error(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

QString userMessage(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}

}  // namespace qv
