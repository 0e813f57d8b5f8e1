#include "window/announce.h"

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 8, 0),
              "announcements on Windows need Qt 6.8: build tools/build-windows-dependencies");

// Narrator, NVDA and JAWS speak a UI Automation notification wherever the focus is: Qt's
// Windows platform raises one for each announcement event (on Windows 10 1709 and later;
// elsewhere, and where no screen reader listens, nothing happens).
namespace velmora {

void announce(QWidget& window, const QString& text) {
    QAccessibleAnnouncementEvent event(window.window(), text);
    // A result or a failure the user asked for: read before anything else queued.
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
}

}  // namespace velmora
