#pragma once

#include <QString>
#include <QStringView>

#include <charconv>
#include <string>

namespace velmora::test_support {

// The text in UTF-8 followed by its code points, "%٣ [U+0025 U+0663]", so that a mismatch
// between look-alike characters shows in the failure message.
inline std::string shown(QStringView text) {
    std::string out = text.toString().toStdString();
    out += " [";
    const QList<uint> code_points = text.toUcs4();
    for (qsizetype i = 0; i < code_points.size(); ++i) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, code_points[i], 16);
        std::string hex(digits, written.ptr);
        for (char& c : hex) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        if (i > 0) out += ' ';
        out += "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
    }
    out += ']';
    return out;
}

}  // namespace velmora::test_support
