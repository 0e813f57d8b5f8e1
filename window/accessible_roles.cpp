/*
 * Gives chosen widgets another accessible role than Qt would. Marking a widget stores a role name
 * in a dynamic property; one factory, installed at the first marking, reads that property when Qt
 * wants an interface and builds the matching one. Widgets without the property are left to Qt's
 * other factories.
 */
#include "window/accessible_roles.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace velmora {
namespace {

// The dynamic property that tells the factory below which role a widget is read in.
constexpr char role_property[] = "velmora_accessible_role";
constexpr char main_window_role[] = "main window";
constexpr char link_role[] = "link";
constexpr char notification_role[] = "notification";
constexpr char status_bar_role[] = "status bar";

// A link: read as one, and pressed as a focused label is, with Enter.
class LinkInterface : public QAccessibleWidget {
  public:
    explicit LinkInterface(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

    // Adds to the label's usual state, so focus and visibility are still reported.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        // Press comes first, ahead of the actions the base class offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // sendEvent delivers before it returns and does not take the event over, so it can live on
        // the stack. What the press does is up to whoever handles Return on the label.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &enter);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// Returning null tells Qt to go on looking, so unmarked objects keep their usual interface. Qt
// takes over the one returned.
QAccessibleInterface* interface_for(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    // An unset property becomes an empty array, which matches no role.
    const QByteArray role = widget->property(role_property).toByteArray();
    if (role == main_window_role) return new QAccessibleWidget(widget, QAccessible::Window);
    if (role == link_role) return new LinkInterface(widget);
    if (role == notification_role) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (role == status_bar_role) return new QAccessibleWidget(widget, QAccessible::StatusBar);
    return nullptr;
}

void read_in_role(QWidget* widget, const char* role) {
    // A static local is initialised once, so the factory is installed a single time however many
    // widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(interface_for);
        return true;
    }();
    (void)installed;
    // Set before the query below, which may call the factory that reads it.
    widget->setProperty(role_property, QByteArray(role));
    // An interface made before the role was known is made again through the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void read_as_main_window(QWidget* root) {
    read_in_role(root, main_window_role);
}

void read_as_link(QLabel* label) {
    read_in_role(label, link_role);
}

void read_as_notification(QWidget* widget) {
    read_in_role(widget, notification_role);
}

void read_as_status_bar(QWidget* widget) {
    read_in_role(widget, status_bar_role);
}

}  // namespace velmora
