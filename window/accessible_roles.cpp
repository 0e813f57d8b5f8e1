#include "window/accessible_roles.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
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
constexpr char picker_role[] = "picker";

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

// A picker, read as screen readers read a combo box: its label as its name, the entry it
// shows as its value, and its open list as its one child. Qt on Linux names a combo box by
// its entry and leaves its value to a selection that a closed list does not have; Orca reads
// a combo box's value from its text instead, which this one has: the entry, read-only.
class PickerInterface : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PickerInterface(QComboBox* picker)
        : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QComboBox* picker() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return picker()->accessibleName();
        if (kind == QAccessible::Value) return shown();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = picker()->view()->isVisible();
        state.hasPopup = true;
        state.readOnly = true;
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == picker()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (picker()->view()->isVisible())
            picker()->hidePopup();
        else
            picker()->showPopup();
    }

    void* interface_cast(QAccessible::InterfaceType kind) override {
        if (kind == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    // The shown entry as a text that cannot be edited or selected.
    QString text(int start, int end) const override {
        const QString entry = shown();
        if (end < 0 || end > entry.size()) end = static_cast<int>(entry.size());
        return start < 0 || start >= end ? QString() : entry.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

  private:
    QString shown() const {
        return picker()->currentIndex() >= 0 ? picker()->currentText()
                                             : picker()->placeholderText();
    }
};

QAccessibleInterface* interface_for(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    const QByteArray role = widget->property(role_property).toByteArray();
    if (role == main_window_role) return new QAccessibleWidget(widget, QAccessible::Window);
    if (role == link_role) return new LinkInterface(widget);
    if (role == notification_role) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (role == status_bar_role) return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (role == picker_role) return new PickerInterface(static_cast<QComboBox*>(widget));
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

void read_as_notification(QWidget* widget) {
    read_in_role(widget, notification_role);
}

void read_as_status_bar(QWidget* widget) {
    read_in_role(widget, status_bar_role);
}

void read_as_picker(QComboBox* picker) {
    read_in_role(picker, picker_role);
}

}  // namespace velmora
