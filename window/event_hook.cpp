/*
 * Hands an object's events to a callback through an event filter that is also the object's child,
 * so that Qt deletes the filter with it.
 */
#include "window/event_hook.h"

namespace velmora {
namespace {

class EventHook : public QObject {
  public:
    EventHook(QObject* watched, std::function<bool(QEvent&)> on_event)
        : QObject(watched), on_event_(std::move(on_event)) {}

    bool eventFilter(QObject*, QEvent* event) override { return on_event_(*event); }

  private:
    std::function<bool(QEvent&)> on_event_;
};

}  // namespace

void watch_events(QObject* watched, std::function<void(QEvent& event)> on_event) {
    intercept_events(watched, [on_event = std::move(on_event)](QEvent& event) {
        on_event(event);
        // False lets Qt pass the event on to `watched`; true would stop it here.
        return false;
    });
}

void intercept_events(QObject* watched, std::function<bool(QEvent& event)> on_event) {
    watched->installEventFilter(new EventHook(watched, std::move(on_event)));
}

}  // namespace velmora
