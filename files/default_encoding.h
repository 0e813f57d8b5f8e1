#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace velmora {

// `text` in the platform's default encoding: the ANSI code page on Windows (Windows-1252 on
// Western European systems), UTF-8 elsewhere. Nullopt when a character has no form in it,
// such as a lone surrogate, or on Windows a character outside the code page.
std::optional<QByteArray> encode_in_default_encoding(QStringView text);

// The way back: bytes written in the platform's default encoding as text. Nullopt when they
// are not such bytes: a sequence invalid in UTF-8, or bytes that do not come back the same
// through the code page, which Windows' conversion would otherwise replace silently. A
// byte-order mark is kept as U+FEFF.
std::optional<QString> decode_in_default_encoding(QByteArrayView bytes);

}  // namespace velmora
