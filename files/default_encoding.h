#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace velmora {

// `text` in the platform's default encoding: the ANSI code page on Windows (Windows-1252 on
// Western European systems), UTF-8 elsewhere. Nullopt when a character has no form in it,
// such as a lone surrogate, or on Windows a character outside the code page.
std::optional<QByteArray> encode_in_default_encoding(QStringView text);

}  // namespace velmora
