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

// Stateless: a sequence cut off at the end is an error, not bytes waiting for more.
QStringDecoder localeDecoder() {
    const QByteArray name = localeConverterName();
    if (!name.isEmpty()) {
        QStringDecoder decode(name.constData(), QStringConverter::Flag::Stateless);
        if (decode.isValid()) return decode;
    }
    return QStringDecoder(QStringDecoder::System, QStringConverter::Flag::Stateless);
}

// 0x80 to 0x9F; the five codes Windows leaves undefined map to themselves, as Windows maps them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Whether zero bytes on one side of the code units look like UTF-16 text: text in a Latin
// alphabet has one in nearly every unit, and next to none on the other side.
bool looksLikeUtf16(qsizetype zerosOnThisSide, qsizetype zerosOnTheOther, qsizetype units) {
    return zerosOnThisSide >= 2 && zerosOnThisSide * 2 >= units &&
           zerosOnTheOther * 4 <= zerosOnThisSide;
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
    QStringDecoder decode = localeDecoder();
    return decode(bytes);
}

QString fromCodePageOrWindows1252(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString unicode = utf8(bytes);
    if (!utf8.hasError()) return unicode;
    QStringDecoder decode = localeDecoder();
    const QString text = decode(bytes);
    return decode.hasError() ? fromWindows1252(bytes) : text;
}

QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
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

Utf16ByteOrder utf16ByteOrder(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Utf16ByteOrder::LittleEndian;
    if (bytes.startsWith("\xFE\xFF")) return Utf16ByteOrder::BigEndian;
    qsizetype zerosAtEven = 0, zerosAtOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\0') ++(i % 2 ? zerosAtOdd : zerosAtEven);
    const qsizetype units = bytes.size() / 2;
    if (looksLikeUtf16(zerosAtOdd, zerosAtEven, units)) return Utf16ByteOrder::LittleEndian;
    if (looksLikeUtf16(zerosAtEven, zerosAtOdd, units)) return Utf16ByteOrder::BigEndian;
    return Utf16ByteOrder::None;
}

}  // namespace qv
