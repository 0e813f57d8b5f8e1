#include "window/event_hook.h"

namespace velmora {
namespace {

class EventHook : public QObject {
  public:
    EventHook(QObject* watched, std::function<void(QEvent&)> on_event)
        : QObject(watched), on_event_(std::move(on_event)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        on_event_(*event);
        return false;
    }

  private:
    std::function<void(QEvent&)> on_event_;
};

}  // namespace

void watch_events(QObject* watched, std::function<void(QEvent& event)> on_event) {
    watched->installEventFilter(new EventHook(watched, std::move(on_event)));
}

}  // namespace velmora
