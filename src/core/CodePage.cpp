#include "core/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifndef Q_OS_WIN
#include <langinfo.h>
#endif

namespace qv {

namespace {

QByteArray localeConverterName() {
#ifdef Q_OS_WIN
    return {};
#else
    return converterNameFor(QByteArray(nl_langinfo(CODESET)));
#endif
}

}  // namespace

QByteArray converterNameFor(const QByteArray& codeset) {
    const QByteArray upper = codeset.toUpper();
    // The C locale's ASCII too: a machine without a locale setting gets UTF-8, as Qt assumes.
    if (upper.isEmpty() || upper == "UTF-8" || upper == "UTF8" || upper == "ANSI_X3.4-1968" ||
        upper == "ASCII" || upper == "US-ASCII")
        return {};
    return codeset;
}

QString fromCodePage(const QByteArray& bytes) {
    const QByteArray name = localeConverterName();
    if (!name.isEmpty()) {
        QStringDecoder decode(name.constData());
        if (decode.isValid()) return decode(bytes);
    }
    QStringDecoder decode(QStringDecoder::System);
    return decode(bytes);
}

QByteArray toCodePage(const QString& text) {
    const QByteArray name = localeConverterName();
    if (!name.isEmpty()) {
        QStringEncoder encode(name.constData());
        if (encode.isValid()) return encode(text);
    }
    QStringEncoder encode(QStringEncoder::System);
    return encode(text);
}

}  // namespace qv
