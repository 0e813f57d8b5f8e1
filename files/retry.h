#pragma once

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora {

// The pauses between two tries: `first`, then each twice the one before, up to `longest`.
struct RetryPauses {
    std::chrono::milliseconds first;
    std::chrono::milliseconds longest;
};

// Calls `attempt` once, then again while `should_retry(result)` holds and `wait` has not
// passed since the first try, pausing between tries. Returns the last try's result. With
// no wait, `attempt` is called once.
//   retry_until_deadline(2s, {5ms, 5ms}, open_file, [](auto r) { return r == busy; })
template <typename Attempt, typename ShouldRetry>
auto retry_until_deadline(std::chrono::milliseconds wait, RetryPauses pauses, Attempt&& attempt,
                          ShouldRetry&& should_retry) {
    const QDeadlineTimer deadline(wait);
    auto result = attempt();
    std::chrono::milliseconds pause = pauses.first;
    while (should_retry(result) && !deadline.hasExpired()) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, pauses.longest);
        result = attempt();
    }
    return result;
}

}  // namespace velmora
