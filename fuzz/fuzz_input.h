#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace velmora::fuzz {

// The fuzzer's bytes cut into `count` parts at the byte 0x01 (missing parts are empty, the
// last part keeps any further 0x01), so that one input fills several files or texts.
inline QList<QByteArray> parts_of(const std::uint8_t* data, std::size_t size, int count) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (int part = 0; part + 1 < count; ++part) {
        const qsizetype end = bytes.indexOf('\x01', start);
        if (end < 0) break;
        parts.append(bytes.sliced(start, end - start));
        start = end + 1;
    }
    parts.append(bytes.sliced(start));
    while (parts.size() < count) parts.prepend(QByteArray());
    return parts;
}

}  // namespace velmora::fuzz
