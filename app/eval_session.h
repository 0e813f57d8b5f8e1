#pragma once

#include "engine/pipeline.h"

#include <string>
#include <string_view>

namespace velmora {

// One velmora-eval run: a single engine state shared by every formula it evaluates, over
// the working files of the current directory.
struct EvalSession {
    EngineState state;
    WorkingFiles files;
};

// Evaluates one JSON request line and appends the answer to `answer`: the outcome's fields
// and the engine state, or {"error": ...} when the line is not a valid request.
void answer_json_request(EvalSession& session, std::string_view request_line, std::string& answer);

// Appends the answer to a request line longer than max_json_request_length
// (app/eval_console.h), which was not kept: that of a formula too long to be computed.
void answer_too_long_json_request(const EvalSession& session, std::string& answer);

}  // namespace velmora
