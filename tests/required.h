#pragma once

#include <stdexcept>
#include <string>

// Stops the test when a fixture helper could not stage what the test needs. An ASSERT in a
// helper returns from the helper only, and the test would go on with a fixture it lacks;
// the exception ends the test, which GoogleTest reports as failed with `what`.
inline void require(bool staged, const std::string& what) {
    if (!staged) throw std::runtime_error("fixture not staged: " + what);
}
