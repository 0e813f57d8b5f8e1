/*
 * Turns a JSON request line into an evaluation and its outcome into a JSON answer, without
 * building a document in the usual case. A cursor walks the line once; when it meets something
 * outside the simple shape, the partial request is dropped and Qt reads the whole line again. The
 * answer functions check the request, evaluate it against the session's state and append the
 * answer to the caller's string, which they do not clear first. Strings going out follow the same
 * pattern: written directly, or redone by Qt from their first byte.
 */
#include "app/eval_json.h"
#include "app/eval_session.h"

#include "engine/number_text.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace velmora {
namespace {

// A place in a request line.
struct Cursor {
    // The next byte to read; it stays put when take or take_word fails.
    const char* at;
    const char* end;

    void skip_blanks() {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
    }
    bool take(char c) {
        if (at == end || *at != c) return false;
        ++at;
        return true;
    }
    bool take_word(std::string_view word) {
        // substr stops at the end of the line, so a cut word fails without reading past it. Only a
        // prefix is compared: "trueish" passes here and is refused later, where a comma or a brace
        // must follow the value.
        if (std::string_view(at, static_cast<size_t>(end - at)).substr(0, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }
};

// U+FDD0 to U+FDEF and the last two code points of each plane.
bool is_noncharacter(char32_t code_point) {
    // The mask ignores the plane and the lowest bit: 0x1FFFE and 0x1FFFF both give 0xFFFE.
    return (code_point >= 0xFDD0 && code_point <= 0xFDEF) || (code_point & 0xFFFE) == 0xFFFE;
}

// The length of the UTF-8 sequence of one character beyond ASCII at `at` (2 to 4 bytes), or 0
// for bytes that are not UTF-8 (overlong, a surrogate, beyond U+10FFFF, cut) or a
// noncharacter, which the usual reading leaves to Qt.
int utf8_sequence_length(const char* at, const char* end) {
    const auto byte = [&](ptrdiff_t i) { return static_cast<unsigned char>(at[i]); };
    // The bound is tested before the byte is read, so a sequence cut by the end of the line is
    // refused.
    const auto continuation = [&](ptrdiff_t i) { return i < end - at && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    int length = 0;
    char32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!continuation(i)) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code_point = code_point << 6 | (byte(i) & 0x3F);
    }
    // The smallest code point that needs this length; E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || code_point > 0x10FFFF || surrogate || is_noncharacter(code_point))
        return 0;
    return length;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character of an escape \uXXXX starting at `at` (the backslash), or nullopt for one that
// is cut, not hexadecimal, a surrogate or a noncharacter.
std::optional<char16_t> unicode_escape(const char* at, const char* end) {
    // Room for the backslash, the u and four digits. The u itself is not checked here: the callers
    // have seen it.
    if (end - at < 6) return std::nullopt;
    char32_t unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hex_digit(at[i]);
        if (digit < 0) return std::nullopt;
        unit = unit << 4 | static_cast<char32_t>(digit);
    }
    // Half of a surrogate pair is refused even when the other half follows, so an escaped pair
    // sends the line to Qt.
    if ((unit >= 0xD800 && unit <= 0xDFFF) || is_noncharacter(unit)) return std::nullopt;
    return static_cast<char16_t>(unit);
}

// The character a one-letter escape such as \n stands for, or 0 for another letter.
char short_escape(char letter) {
    switch (letter) {
        case '"':
        case '\\':
        case '/':
            return letter;
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
    }
}

// Six bits go in each continuation byte and the rest in the lead: U+00E9 becomes C3 A9. Surrogates
// are not refused here, so callers must rule them out first.
void append_utf8(std::string& bytes, char32_t code_point) {
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        bytes += static_cast<char>(0xC0 | code_point >> 6);
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        bytes += static_cast<char>(0xE0 | code_point >> 12);
        bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code_point >> 18);
        bytes += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// The text of a string's checked body (between its quotes), its escapes replaced.
QString unescaped(std::string_view body) {
    std::string bytes;
    // Enough for the whole text, as no escape is shorter than its UTF-8: six bytes give at most
    // three, and two give one.
    bytes.reserve(body.size());
    for (size_t i = 0; i < body.size();) {
        if (body[i] != '\\') {
            bytes += body[i++];
        } else if (body[i + 1] == 'u') {
            // Dereferenced without a test because read_string has accepted this escape; an
            // unchecked body would break this and the reads of body[i + 1].
            append_utf8(bytes, *unicode_escape(body.data() + i, body.data() + body.size()));
            i += 6;
        } else {
            bytes += short_escape(body[i + 1]);
            i += 2;
        }
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Reads a string whose opening quote was taken, up to its closing quote; its text into
// `text` unless null. false when it holds what the usual reading leaves to Qt.
bool read_string(Cursor& cursor, QString* text) {
    const char* const start = cursor.at;
    bool escaped = false;
    for (;;) {
        if (cursor.at == cursor.end) return false;
        const auto byte = static_cast<unsigned char>(*cursor.at);
        if (byte == '"') break;
        if (byte < 0x20) return false;
        if (byte == '\\') {
            if (cursor.end - cursor.at < 2) return false;
            if (cursor.at[1] == 'u') {
                if (!unicode_escape(cursor.at, cursor.end)) return false;
                cursor.at += 6;
            } else {
                if (short_escape(cursor.at[1]) == 0) return false;
                // Steps over the escaped letter too, so that an escaped quote is not taken for the
                // closing one.
                cursor.at += 2;
            }
            escaped = true;
        } else if (byte < 0x80) {
            ++cursor.at;
        } else {
            const int length = utf8_sequence_length(cursor.at, cursor.end);
            if (length == 0) return false;
            cursor.at += length;
        }
    }
    const std::string_view body(start, static_cast<size_t>(cursor.at - start));
    ++cursor.at;
    // With a null `text` the string has still been checked in full, so a malformed value under an
    // ignored name also goes to Qt. Without escapes, the body is converted straight from the line.
    if (text)
        *text = escaped ? unescaped(body)
                        : QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
    return true;
}

// Reads a name whose opening quote was taken: printable ASCII without escapes, or nullopt.
std::optional<std::string_view> read_name(Cursor& cursor) {
    const char* const start = cursor.at;
    while (cursor.at < cursor.end && *cursor.at != '"') {
        const auto byte = static_cast<unsigned char>(*cursor.at);
        // Refusing escapes lets names be compared byte for byte: an escaped spelling of "formula"
        // goes to Qt instead of passing for an unknown name.
        if (byte < 0x20 || byte > 0x7E || byte == '\\') return std::nullopt;
        ++cursor.at;
    }
    if (cursor.at == cursor.end) return std::nullopt;
    // The increment passes the closing quote, but the view stops before it. The view points into
    // the request line and holds no copy.
    return std::string_view(start, static_cast<size_t>(cursor.at++ - start));
}

// Reads a value into `field`, its text only when `keep_text`: false for a value the usual
// reading leaves to Qt.
bool read_value(Cursor& cursor, RequestField& field, bool keep_text) {
    using Kind = RequestField::Kind;
    if (cursor.take('"')) {
        field.kind = Kind::string;
        // The kind is already set if this fails, so the caller must drop the request on false.
        return read_string(cursor, keep_text ? &field.text : nullptr);
    }
    if (cursor.take_word("true")) {
        field = {Kind::boolean, {}, true};
    } else if (cursor.take_word("false")) {
        field = {Kind::boolean, {}, false};
    } else if (cursor.take_word("null")) {
        // null is not the same as an absent name: a flag set to null is an error, a missing one
        // counts as true.
        field = {Kind::other, {}, false};
    } else {
        return false;
    }
    return true;
}

// The pointer leads into `request`, so the value is stored in place; null means a name whose value
// is checked, then ignored.
RequestField* field_named(JsonRequest& request, std::string_view name) {
    if (name == "formula") return &request.formula;
    if (name == "two_decimals") return &request.two_decimals;
    if (name == "thousand_separator") return &request.thousand_separator;
    if (name == "logging") return &request.logging;
    return nullptr;
}

RequestField field_of(const QJsonValue& value) {
    using Kind = RequestField::Kind;
    if (value.isUndefined()) return {};
    if (value.isString()) return {Kind::string, value.toString(), false};
    if (value.isBool()) return {Kind::boolean, {}, value.toBool()};
    return {Kind::other, {}, false};
}

// A flag of the request: true when absent, nullopt when present but not a boolean.
std::optional<bool> flag_of(const RequestField& field) {
    if (field.kind == RequestField::Kind::absent) return true;
    if (field.kind != RequestField::Kind::boolean) return std::nullopt;
    return field.flag;
}

// The string as QJsonDocument writes it, for the characters append_json_string leaves to it.
void append_json_string_with_qt(std::string& json, QStringView text) {
    // Wrapped in an array because a QJsonDocument holds an array or an object at its top level,
    // not a lone string.
    const QByteArray array =
        QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    json.append(array.constData() + 1, static_cast<size_t>(array.size() - 2));  // without [ ]
}

void append_number(std::string& json, long long number) {
    // A long long takes at most 20 characters with its sign, so to_chars has room. It writes no
    // terminator, hence the use of its end pointer.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    json.append(digits, written.ptr);
}

// A name of an answer and its colon, after a comma unless it opens the object.
void append_name(std::string& json, std::string_view name) {
    // The last byte is enough to tell, as no value written here ends in an opening brace. The
    // object's brace must already be there: back() on an empty string is undefined.
    if (json.back() != '{') json += ',';
    json += '"';
    json += name;
    json += "\":";
}

void append_button_change(std::string& json, ButtonChange change) {
    switch (change) {
        case ButtonChange::enable:
            json += "\"enable\"";
            return;
        case ButtonChange::disable:
            json += "\"disable\"";
            return;
        case ButtonChange::leave:
            json += "\"leave\"";
            return;
    }
}

void append_number_value(std::string& json, const std::optional<Number>& number) {
    // There are two ways to have no text: no number at all, or a number whose text could not be
    // made. Both are written as null; otherwise the number goes out as a JSON string, not a JSON
    // number.
    const std::optional<Expected<QString>> text =
        number ? std::optional(canonical_text(*number)) : std::nullopt;
    if (text && *text)
        append_json_string(json, **text);
    else
        json += "null";
}

// No marks and an empty list stay distinct: null against []. Marks 0 to 3 and 5 to 6 give
// [[0,3],[5,6]].
void append_marks(std::string& json, const std::optional<std::vector<ErrorMark>>& marks) {
    if (!marks) {
        json += "null";
        return;
    }
    json += '[';
    for (const ErrorMark& mark : *marks) {
        if (&mark != &marks->front()) json += ',';
        json += '[';
        append_number(json, mark.start);
        json += ',';
        append_number(json, mark.end);
        json += ']';
    }
    json += ']';
}

// The answer to a request that was evaluated: the outcome and the engine state after it,
// its names in QJsonDocument's order.
void write_answer(std::string& json, const EvaluationOutcome& outcome, const EngineState& state) {
    // The names go in alphabetical order, so a new one must be inserted at its place to keep
    // matching Qt's output.
    json += '{';
    append_name(json, "colour");
    json += outcome.colour == Colour::plain_text ? "\"black\"" : "\"red\"";
    append_name(json, "copy");
    append_button_change(json, outcome.copy_button);
    append_name(json, "insert_refresh");
    json += outcome.refresh_insert_button ? "true" : "false";
    append_name(json, "kind");
    if (outcome.failure_kind)
        append_json_string(json, QString::fromLatin1(failure_kind_name(*outcome.failure_kind)));
    else
        json += "null";
    append_name(json, "last_valid_result");
    append_number_value(json, state.last_valid_result);
    append_name(json, "line");
    append_json_string(json, outcome.result_line);
    append_name(json, "marks");
    append_marks(json, outcome.marks);
    append_name(json, "memo");
    append_button_change(json, outcome.memo_buttons);
    append_name(json, "result_stored");
    append_number_value(json, state.result_stored);
    json += '}';
}

void write_error(std::string& json, const QString& description) {
    json += '{';
    append_name(json, "error");
    append_json_string(json, description);
    json += '}';
}

}  // namespace

// The outer optional says whether this pass could decide. The inner one is filled whenever the
// outer one is, as a line that is no object is left to Qt too.
std::optional<RequestReading> read_usual_request(std::string_view line) {
    Cursor cursor{line.data(), line.data() + line.size()};
    cursor.skip_blanks();
    if (!cursor.take('{')) return std::nullopt;
    JsonRequest request;
    cursor.skip_blanks();
    if (!cursor.take('}')) {
        for (;;) {
            cursor.skip_blanks();
            // A name must follow, so a comma just before the closing brace is refused here.
            if (!cursor.take('"')) return std::nullopt;
            const std::optional<std::string_view> name = read_name(cursor);
            if (!name) return std::nullopt;
            cursor.skip_blanks();
            if (!cursor.take(':')) return std::nullopt;
            cursor.skip_blanks();
            RequestField* const field = field_named(request, *name);
            // A value that was read has a kind other than absent, so this detects a repeated name.
            // Repeats of ignored names pass, as they cannot change the request.
            if (field && field->kind != RequestField::Kind::absent) return std::nullopt;
            RequestField ignored;
            if (!read_value(cursor, field ? *field : ignored, field != nullptr))
                return std::nullopt;
            cursor.skip_blanks();
            if (cursor.take('}')) break;
            if (!cursor.take(',')) return std::nullopt;
        }
    }
    cursor.skip_blanks();
    if (cursor.at != cursor.end) return std::nullopt;
    return RequestReading(std::move(request));
}

RequestReading read_request_with_qt(std::string_view line) {
    // fromRawData wraps the line's bytes without copying them, so they must stay alive while Qt
    // parses.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(line.data(), static_cast<qsizetype>(line.size())));
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    return JsonRequest{field_of(object.value(QStringLiteral("formula"))),
                       field_of(object.value(QStringLiteral("two_decimals"))),
                       field_of(object.value(QStringLiteral("thousand_separator"))),
                       field_of(object.value(QStringLiteral("logging")))};
}

RequestReading read_json_request(std::string_view line) {
    if (std::optional<RequestReading> usual = read_usual_request(line)) return std::move(*usual);
    return read_request_with_qt(line);
}

void append_json_string(std::string& json, QStringView text) {
    // Where this string begins, so that a problem found late can undo all that was written of it.
    const size_t start = json.size();
    json += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            if (unit >= 0x20 && unit != '"' && unit != '\\') {
                json += static_cast<char>(unit);
                continue;
            }
            json += '\\';
            switch (unit) {
                case '"':
                case '\\':
                    json += static_cast<char>(unit);
                    break;
                case '\b':
                    json += 'b';
                    break;
                case '\f':
                    json += 'f';
                    break;
                case '\n':
                    json += 'n';
                    break;
                case '\r':
                    json += 'r';
                    break;
                case '\t':
                    json += 't';
                    break;
                default:
                    json += "u00";
                    json += "0123456789abcdef"[unit >> 4];
                    json += "0123456789abcdef"[unit & 0xF];
            }
            continue;
        }
        char32_t code_point = unit;
        // A pair is taken as one character and `i` steps over its second half: D83D DE00 gives
        // U+1F600, written F0 9F 98 80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code_point = QChar::surrogateToUcs4(unit, text[++i].unicode());
        // A value that is still a surrogate here had no partner. Text already in `json` before
        // this string is kept when Qt takes over.
        if (QChar::isSurrogate(code_point) || is_noncharacter(code_point)) {
            json.resize(start);
            append_json_string_with_qt(json, text);
            return;
        }
        append_utf8(json, code_point);
    }
    json += '"';
}

// The refusals all return before evaluate_expression, so an invalid request leaves the session as
// it was.
void answer_json_request(EvalSession& session, std::string_view request_line, std::string& answer) {
    const RequestReading request = read_json_request(request_line);
    if (!request)
        return write_error(answer, QStringLiteral("requête JSON invalide : un objet est attendu"));
    if (request->formula.kind != RequestField::Kind::string)
        return write_error(answer,
                           QStringLiteral("requête invalide : « formula » doit être un texte"));

    const std::optional<bool> two_decimals = flag_of(request->two_decimals);
    const std::optional<bool> separator = flag_of(request->thousand_separator);
    const std::optional<bool> logging = flag_of(request->logging);
    // Tests whether each flag could be read, not its value: a flag set to false passes.
    if (!two_decimals || !separator || !logging)
        return write_error(answer, QStringLiteral("requête invalide : « two_decimals », "
                                                  "« thousand_separator » et « logging » "
                                                  "doivent être des booléens"));
    EvaluationOptions options;
    options.display = {*two_decimals, *separator};
    options.logging = *logging;

    const EvaluationOutcome outcome =
        evaluate_expression(request->formula.text, options, session.state, session.files);
    // Must come after the evaluation, as the answer reports the state it leaves.
    write_answer(answer, outcome, session.state);
}

// Nothing is evaluated, so the refusal is reported with the session's state unchanged.
void answer_too_long_json_request(const EvalSession& session, std::string& answer) {
    write_answer(answer, refuse_too_long_formula(), session.state);
}

}  // namespace velmora
