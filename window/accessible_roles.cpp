#include "window/accessible_roles.h"

#include "window/event_hook.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace velmora {
namespace {

// The dynamic property that tells the factory below which role a widget is read in.
constexpr char role_property[] = "velmora_accessible_role";
constexpr char main_window_role[] = "main window";
constexpr char link_role[] = "link";
constexpr char notification_role[] = "notification";
constexpr char status_bar_role[] = "status bar";
constexpr char picker_role[] = "picker";
constexpr char popup_menu_role[] = "popup menu";

// The window's popup menus that are open, each a child of the window for screen readers.
QList<QMenu*> open_popup_menus(const QWidget* window) {
    QList<QMenu*> open;
    for (QMenu* menu : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (menu->isVisible() && menu->property(role_property).toByteArray() == popup_menu_role)
            open.append(menu);
    }
    return open;
}

// The main window: a window, whose children are its widgets and then its open popup menus,
// which Qt leaves out of every window (and out of the application too).
class MainWindowInterface : public QAccessibleWidget {
  public:
    explicit MainWindowInterface(QWidget* root) : QAccessibleWidget(root, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() +
               static_cast<int>(open_popup_menus(widget()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const QList<QMenu*> menus = open_popup_menus(widget());
        if (index - widgets >= menus.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(menus.at(index - widgets));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        const auto menu_index = open_popup_menus(widget()).indexOf(child->object());
        if (menu_index >= 0) return QAccessibleWidget::childCount() + static_cast<int>(menu_index);
        return QAccessibleWidget::indexOfChild(child);
    }
};

// An entry of a popup menu: its text as its name, disabled when its action is, and focused
// when it is the menu's active entry, which a disabled entry can be too (Qt's own entry reads
// a disabled one as never focused, and Orca then does not read it).
class MenuEntryInterface : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuEntryInterface(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return !menu_.isNull() && !action_.isNull(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? action_->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QRect place = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const bool shown = menu_->isVisible() && action_->isVisible();
        state.invisible = !shown;
        state.disabled = !action_->isEnabled();
        state.focusable = true;
        state.focused = shown && menu_->activeAction() == action_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType kind) override {
        return kind == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Chooses the entry as Enter does: a disabled one does nothing.
    void doAction(const QString& name) override {
        if (name != pressAction() || !action_->isEnabled()) return;
        menu_->close();
        action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// The interface of `action`'s entry in `menu`, made once and forgotten with the action.
QAccessibleInterface* entry_interface(QMenu* menu, QAction* action) {
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) return known;
    QAccessibleInterface* entry = new MenuEntryInterface(menu, action);
    QAccessible::registerAccessibleInterface(entry);
    return entry;
}

// A popup menu of the main window, its parent: the window's child, its entries its children.
class PopupMenuInterface : public QAccessibleWidget {
  public:
    explicit PopupMenuInterface(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu()->parentWidget());
    }
    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        QAction* action = menu()->actions().value(index);
        return action != nullptr ? entry_interface(menu(), action) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action != nullptr ? entry_interface(menu(), action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* action = menu()->activeAction();
        return action != nullptr ? entry_interface(menu(), action) : nullptr;
    }
    // The menu holds the keyboard itself while none of its entries is active.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = menu()->isVisible() && menu()->activeAction() == nullptr;
        return state;
    }
};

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
    if (role == main_window_role) return new MainWindowInterface(widget);
    if (role == link_role) return new LinkInterface(widget);
    if (role == notification_role) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (role == status_bar_role) return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (role == picker_role) return new PickerInterface(static_cast<QComboBox*>(widget));
    if (role == popup_menu_role) return new PopupMenuInterface(static_cast<QMenu*>(widget));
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

// Keeps from `root`'s native window its focus changes with the program's popups. A popup (a
// menu, a picker's list) takes the keyboard from the native window while it is open, the
// window staying the application's active one, and Qt's widget window reports each focus
// change of its native window as a change of the window's "active" state, which Qt's AT-SPI
// bridge reads as the window's activation: Orca then reads the window's title inside the menu,
// and again after the choice. Kept away are the loss of the keyboard to a popup, and its
// return while the window is still the active one (after a true deactivation, when another
// program had the keyboard, the return is told). The widgets' focus is moved by Qt's popup
// handling, unaffected.
void keep_window_active_beside_popups(QWidget* root) {
    intercept_events(root->windowHandle(), [root](QEvent& event) {
        if (event.type() == QEvent::FocusOut)
            return static_cast<const QFocusEvent&>(event).reason() == Qt::PopupFocusReason;
        if (event.type() == QEvent::FocusIn) return QApplication::activeWindow() == root;
        return false;
    });
}

}  // namespace

void read_as_main_window(QWidget* root) {
    read_in_role(root, main_window_role);
    watch_events(root, [root, kept = false](QEvent& event) mutable {
        if (kept || event.type() != QEvent::Show || root->windowHandle() == nullptr) return;
        keep_window_active_beside_popups(root);
        kept = true;
    });
}

void read_as_popup_menu(QMenu* menu) {
    read_in_role(menu, popup_menu_role);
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
