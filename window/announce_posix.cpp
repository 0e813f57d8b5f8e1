#include "window/accessible_roles.h"
#include "window/announce.h"

#include <QVariant>
#include <QWidget>

// Screen readers on the Linux desktop (Orca) hear no announcement from Qt before 6.8, and
// ignore text changes, names and alerts of controls that do not have the focus. They do
// speak a notification when it appears: an announcement is a notification of no size shown
// with the text as its name.
namespace velmora {
namespace {

constexpr char area_name[] = "velmora_announcements";
constexpr char next_property[] = "velmora_next_notification";
// The screen reader reads a notification's name some time after it appears: a quick second
// announcement takes another notification rather than renaming the one still being read.
constexpr int notifications_count = 4;

// The window's announcement area, made on first use: a status bar of no size holding the
// notifications (inside a status bar a notification is read by its text alone, without
// the word "notification"). It is built apart from the window and joins it with its roles
// already set, so that no screen reader ever sees it in another role.
QWidget* announcement_area(QWidget& window) {
    QWidget* top = window.window();
    if (auto* area = top->findChild<QWidget*>(area_name, Qt::FindDirectChildrenOnly)) return area;
    auto* area = new QWidget;
    area->setObjectName(area_name);
    read_as_status_bar(area);
    for (int i = 0; i < notifications_count; ++i) {
        auto* notification = new QWidget(area);
        notification->setFocusPolicy(Qt::NoFocus);
        notification->setGeometry(0, 0, 0, 0);
        // Shown only to speak.
        notification->hide();
        read_as_notification(notification);
    }
    area->setParent(top);
    area->setFocusPolicy(Qt::NoFocus);
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    area->setGeometry(0, 0, 0, 0);
    area->setProperty(next_property, 0);
    area->show();
    return area;
}

}  // namespace

void announce(QWidget& window, const QString& text) {
    QWidget* area = announcement_area(window);
    const int next = area->property(next_property).toInt();
    area->setProperty(next_property, (next + 1) % notifications_count);
    auto* notification = qobject_cast<QWidget*>(area->children().at(next));
    notification->hide();
    notification->setAccessibleName(text);
    notification->show();
}

}  // namespace velmora
