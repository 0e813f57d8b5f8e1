#include "window/memory_menus.h"

#include "window/accessible_roles.h"
#include "window/event_hook.h"
#include "window/formula_box.h"
#include "window/memory_area.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_texts.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>

#include <array>

namespace velmora {
namespace {

// The keys of slots 1 to 5: the digit, and the same key of the French AZERTY row unshifted.
struct SlotKeys {
    int digit;
    int azerty;
};
// The order matters: slot_for_key returns the index plus 1, so the third pair answers for slot 3.
constexpr std::array<SlotKeys, memory_buttons_count> slot_keys{{
    {Qt::Key_1, Qt::Key_Ampersand},
    {Qt::Key_2, Qt::Key_Eacute},
    {Qt::Key_3, Qt::Key_QuoteDbl},
    {Qt::Key_4, Qt::Key_Apostrophe},
    {Qt::Key_5, Qt::Key_ParenLeft},
}};

// The style of the application, but for one hint: the arrows stop on disabled entries too,
// as on Windows' own menus, so that an empty slot is heard with its state ("grisé") rather
// than skipped in silence; choosing one still does nothing.
class DisabledEntriesReachable : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// Chooses `slot` from the open menu when its entry can be chosen; nothing otherwise.
void choose_slot(QMenu* menu, int slot) {
    const QList<QAction*> actions = menu->actions();
    if (slot < 1 || slot > actions.size()) return;
    QAction* action = actions.at(slot - 1);
    if (!action->isEnabled()) return;
    // Closing first lets aboutToHide announce the formula box before the action changes it.
    // WA_DeleteOnClose defers the deletion to the event loop, so `action` is still alive on the
    // next line.
    menu->close();
    action->trigger();
}

void show_menu(MemoryArea& memory, FormulaBox& formula, const QString& title,
               const std::vector<MemoryMenuEntry>& entries,
               const std::function<void(int slot)>& act) {
    QPlainTextEdit* box = formula.editor;
    // The menu shown before is kept until now: a screen reader may still ask about the entry
    // chosen in it, and would take a menu gone as a reason to read the window again.
    delete memory.last_menu;
    // A child of the window, where screen readers find it, named by its title.
    auto* menu = new QMenu(title, box->window());
    memory.last_menu = menu;
    read_as_popup_menu(menu);
    menu->setAccessibleName(title);
    auto* style =
        new DisabledEntriesReachable(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(menu);
    menu->setStyle(style);
    menu->setToolTipsVisible(false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = menu->addAction(entries[i].text);
        action->setEnabled(entries[i].enabled);
        const int slot = static_cast<int>(i) + 1;
        QObject::connect(action, &QAction::triggered, box, [act, slot] { act(slot); });
    }
    intercept_events(menu, [menu](QEvent& event) {
        if (event.type() != QEvent::KeyPress) return false;
        const std::optional<int> slot = slot_for_key(static_cast<const QKeyEvent&>(event));
        if (!slot) return false;
        choose_slot(menu, *slot);
        return true;
    });
    // The box gets the keyboard back from the closing menu without screen readers being
    // told: they are told when the box takes it back, by the choice once it has put its
    // text in (before, they would hear the text twice), or just after a menu left unchosen.
    QObject::connect(menu, &QMenu::aboutToHide, box, [&formula, box] {
        formula.focus_untold = true;
        QTimer::singleShot(0, box, [&formula] { give_formula_the_keyboard(formula); });
    });
    menu->popup(box->viewport()->mapToGlobal(box->cursorRect().bottomLeft()));
    // The menu opens with no entry chosen, and holds the keyboard itself: screen readers read
    // its name as a menu's, then each entry the arrows reach. An entry chosen at once would
    // be read at once, cutting off the menu's name, which screen readers place inside the
    // window and do not read before an entry.
    QAccessibleEvent focus(menu, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace

void open_save_menu(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context) {
    const std::vector<MemoryMenuEntry> entries = save_menu_entries(memory.contents);
    if (entries.empty()) {
        tell_screen_reader(context, window_texts::spoken::nothing_to_save);
        return;
    }
    show_menu(memory, neighbours.formula, window_texts::save_menu, entries,
              [&memory, neighbours, &context](int slot) {
                  save_result_to_memory(memory, neighbours, context, slot);
              });
}

void open_recall_menu(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context) {
    const std::vector<MemoryMenuEntry> entries = recall_menu_entries(memory.contents);
    if (entries.empty()) {
        tell_screen_reader(context, window_texts::spoken::no_filled_memory);
        return;
    }
    show_menu(memory, neighbours.formula, window_texts::recall_menu, entries,
              [neighbours, &context](int slot) { recall_memory_slot(neighbours, context, slot); });
}

std::optional<int> slot_for_key(const QKeyEvent& key) {
    // Shift and the keypad modifier are let through: on AZERTY the digits need Shift, and keypad
    // digits carry their own modifier.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    for (std::size_t i = 0; i < slot_keys.size(); ++i) {
        if (key.key() == slot_keys[i].digit || key.key() == slot_keys[i].azerty)
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

}  // namespace velmora
