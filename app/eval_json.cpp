#include "app/eval_session.h"

#include "engine/number_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace velmora {
namespace {

QJsonObject error_response(const QString& description) {
    return QJsonObject{{QStringLiteral("error"), description}};
}

QJsonValue button_change_json(ButtonChange change) {
    switch (change) {
        case ButtonChange::enable:
            return QStringLiteral("enable");
        case ButtonChange::disable:
            return QStringLiteral("disable");
        case ButtonChange::leave:
            break;
    }
    return QStringLiteral("leave");
}

QJsonValue number_json(const std::optional<Number>& number) {
    if (!number) return QJsonValue::Null;
    Expected<QString> text = canonical_text(*number);
    return text ? QJsonValue(*text) : QJsonValue::Null;
}

QJsonValue marks_json(const std::optional<std::vector<ErrorMark>>& marks) {
    if (!marks) return QJsonValue::Null;
    QJsonArray list;
    for (const ErrorMark& mark : *marks)
        list.append(QJsonArray{static_cast<qint64>(mark.start), static_cast<qint64>(mark.end)});
    return list;
}

// A flag of the request: true when absent, an error when present but not a boolean.
std::optional<bool> read_flag(const QJsonObject& request, const QString& name) {
    const QJsonValue value = request.value(name);
    if (value.isUndefined()) return true;
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

// The response to a request that was evaluated: the outcome and the engine state after it.
QJsonObject response_of(const EvaluationOutcome& outcome, const EngineState& state) {
    return QJsonObject{
        {QStringLiteral("line"), outcome.result_line},
        {QStringLiteral("colour"),
         outcome.colour == Colour::plain_text ? QStringLiteral("black") : QStringLiteral("red")},
        {QStringLiteral("copy"), button_change_json(outcome.copy_button)},
        {QStringLiteral("memo"), button_change_json(outcome.memo_buttons)},
        {QStringLiteral("marks"), marks_json(outcome.marks)},
        {QStringLiteral("insert_refresh"), outcome.refresh_insert_button},
        {QStringLiteral("result_stored"), number_json(state.result_stored)},
        {QStringLiteral("last_valid_result"), number_json(state.last_valid_result)},
        {QStringLiteral("kind"),
         outcome.failure_kind
             ? QJsonValue(QString::fromLatin1(failure_kind_name(*outcome.failure_kind)))
             : QJsonValue::Null},
    };
}

}  // namespace

QJsonObject answer_json_request(EvalSession& session, const QByteArray& request_line) {
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(request_line, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !document.isObject())
        return error_response(QStringLiteral("requête JSON invalide : un objet est attendu"));
    const QJsonObject request = document.object();
    if (!request.value(QStringLiteral("formula")).isString())
        return error_response(QStringLiteral("requête invalide : « formula » doit être un texte"));

    EvaluationOptions options;
    const std::optional<bool> two_decimals = read_flag(request, QStringLiteral("two_decimals"));
    const std::optional<bool> separator = read_flag(request, QStringLiteral("thousand_separator"));
    const std::optional<bool> logging = read_flag(request, QStringLiteral("logging"));
    if (!two_decimals || !separator || !logging)
        return error_response(QStringLiteral(
            "requête invalide : « two_decimals », « thousand_separator » et « logging » "
            "doivent être des booléens"));
    options.display = {*two_decimals, *separator};
    options.logging = *logging;

    const EvaluationOutcome outcome = evaluate_expression(
        request.value(QStringLiteral("formula")).toString(), options, session.state, session.files);
    return response_of(outcome, session.state);
}

QJsonObject answer_too_long_json_request(const EvalSession& session) {
    return response_of(refuse_too_long_formula(), session.state);
}

}  // namespace velmora
