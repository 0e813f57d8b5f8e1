#pragma once

#include "engine/pipeline.h"

#include <QJsonObject>
#include <QString>

namespace velmora {

// One velmora-eval run: a single engine state shared by every formula it evaluates, over
// the working files of the current directory.
struct EvalSession {
    EngineState state;
    WorkingFiles files;
};

// Evaluates one JSON request line and returns the response object: the outcome's fields
// and the engine state, or {"error": ...} when the line is not a valid request.
QJsonObject answer_json_request(EvalSession& session, const QByteArray& request_line);

// The response to a request line longer than max_json_request_length (app/eval_console.h),
// which was not kept:
// that of a formula too long to be computed.
QJsonObject answer_too_long_json_request(const EvalSession& session);

}  // namespace velmora
