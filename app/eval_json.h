#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// The JSON lines of velmora-eval --json, read and written as QJsonDocument reads and writes
// them, byte for byte, at a fraction of its cost: a request line has a small fixed shape,
// and an answer is written straight into the output's bytes.
namespace velmora {

// What a request gave for one of its names.
struct RequestField {
    enum class Kind { absent, string, boolean, other };
    Kind kind = Kind::absent;
    QString text;       // for a string
    bool flag = false;  // for a boolean
    friend bool operator==(const RequestField&, const RequestField&) = default;
};

// The names of a request that velmora-eval reads; any other name is ignored.
struct JsonRequest {
    RequestField formula;
    RequestField two_decimals;
    RequestField thousand_separator;
    RequestField logging;
    friend bool operator==(const JsonRequest&, const JsonRequest&) = default;
};

// A request line read: its names, or nullopt for a line that is not a JSON object.
using RequestReading = std::optional<JsonRequest>;

// Reads a request line, as QJsonDocument::fromJson reads it.
RequestReading read_json_request(std::string_view line);

// The reading of the usual shape in one pass: an object whose values are strings, true,
// false or null, with plain names, valid UTF-8 and the common escapes. nullopt when the line
// holds anything else (a number, an array, a nested object, a name repeated or escaped, an
// unpaired surrogate, a noncharacter, a control character, a byte that is not UTF-8, or a
// line that is not a JSON object at all), which read_request_with_qt reads.
std::optional<RequestReading> read_usual_request(std::string_view line);

// The reading of any line by QJsonDocument.
RequestReading read_request_with_qt(std::string_view line);

// Appends `text` to `json` as a JSON string in quotes, as QJsonDocument writes it: UTF-8,
// `"` and `\` escaped, the control characters as \b \f \n \r \t or \u00XX.
// Example: a"b → "a\"b".
void append_json_string(std::string& json, QStringView text);

}  // namespace velmora
