#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace velmora {

// Calls `on_event` for every event `watched` receives, before `watched` handles it; the
// event keeps its usual effect. The hook lives as long as `watched`.
void watch_events(QObject* watched, std::function<void(QEvent& event)> on_event);

// As watch_events, but an event for which `on_event` returns true stops there: `watched`
// never sees it.
void intercept_events(QObject* watched, std::function<bool(QEvent& event)> on_event);

}  // namespace velmora
