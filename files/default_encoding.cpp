#include "files/default_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace velmora {
namespace {

QStringConverter::Encoding default_encoding() {
#ifdef Q_OS_WIN
    return QStringConverter::System;
#else
    return QStringConverter::Utf8;
#endif
}

}  // namespace

std::optional<QByteArray> encode_in_default_encoding(QStringView text) {
    QStringEncoder encoder(default_encoding(), QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    // Windows' conversion puts "?" or a look-alike ("a" for "ā") in place of a character
    // outside the code page without reporting it: only reading the bytes back tells.
    QStringDecoder decoder(default_encoding(), QStringConverter::Flag::Stateless);
    const QString read_back = decoder.decode(bytes);
    if (decoder.hasError() || read_back != text) return std::nullopt;
    return bytes;
}

std::optional<QString> decode_in_default_encoding(QByteArrayView bytes) {
    // ASCII reads the same in every default encoding, with no conversion to check.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return (byte & 0x80) == 0; }))
        return QString::fromLatin1(bytes);
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder(default_encoding(), flags);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    QStringEncoder encoder(default_encoding(), flags);
    const QByteArray written_back = encoder.encode(text);
    if (encoder.hasError() || written_back != bytes) return std::nullopt;
    return text;
}

}  // namespace velmora
