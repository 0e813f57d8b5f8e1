#pragma once

// How the tests show texts and outcomes in their failure messages.

#include "engine/outcome.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <charconv>
#include <ostream>
#include <string>

namespace velmora::test_support {

// The code points of `text`, "U+0025 U+0663", so that look-alike characters ("é" as U+00E9
// or as U+0065 U+0301, a no-break space for a blank) differ in a failure message.
inline std::string code_points(QStringView text) {
    std::string out;
    for (const uint code_point : text.toUcs4()) {
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, code_point, 16).ptr;
        std::string hex(digits, end);
        for (char& c : hex) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        if (!out.empty()) out += ' ';
        out += "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
    }
    return out;
}

// The text in UTF-8 followed by its code points: "%٣ [U+0025 U+0663]".
inline std::string shown(QStringView text) {
    return text.toString().toStdString() + " [" + code_points(text) + ']';
}

}  // namespace velmora::test_support

// GoogleTest prints a QString as shown() does, a long one cut after its first characters.
inline void PrintTo(const QString& text, std::ostream* out) {
    constexpr qsizetype longest = 500;
    if (text.size() <= longest) {
        *out << velmora::test_support::shown(text);
        return;
    }
    *out << velmora::test_support::shown(QStringView(text).left(longest)) << "… (" << text.size()
         << " UTF-16 units)";
}

namespace velmora {

// GoogleTest prints an outcome field by field, its texts as shown() does.
inline void PrintTo(const EvaluationOutcome& outcome, std::ostream* out) {
    auto change = [](ButtonChange c) {
        return c == ButtonChange::enable    ? "enable"
               : c == ButtonChange::disable ? "disable"
                                            : "leave";
    };
    *out << "{line ";
    ::PrintTo(outcome.result_line, out);
    *out << ", " << (outcome.colour == Colour::plain_text ? "black" : "red") << ", copy "
         << change(outcome.copy_button) << ", memo " << change(outcome.memo_buttons) << ", marks ";
    if (outcome.marks) {
        *out << '{';
        for (const ErrorMark& mark : *outcome.marks)
            *out << '[' << mark.start << ',' << mark.end << ')';
        *out << '}';
    } else {
        *out << "kept";
    }
    *out << (outcome.refresh_insert_button ? ", refresh insert" : "") << ", failure "
         << (outcome.failure_kind ? failure_kind_name(*outcome.failure_kind) : "none") << '}';
}

}  // namespace velmora
