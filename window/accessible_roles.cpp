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

// A link: read as one, and pressed as a focused label is, with Enter.
class LinkInterface : public QAccessibleWidget {
  public:
    explicit LinkInterface(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &enter);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface* interface_for(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    const QByteArray role = widget->property(role_property).toByteArray();
    if (role == main_window_role) return new QAccessibleWidget(widget, QAccessible::Window);
    if (role == link_role) return new LinkInterface(widget);
    return nullptr;
}

void read_in_role(QWidget* widget, const char* role) {
    static const bool installed = [] {
        QAccessible::installFactory(interface_for);
        return true;
    }();
    (void)installed;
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

}  // namespace velmora
