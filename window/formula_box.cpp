#include "window/formula_box.h"

#include "engine/pasted_text.h"
#include "window/event_hook.h"
#include "window/focus_frame.h"
#include "window/program_colours.h"
#include "window/window_texts.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <utility>

namespace velmora {
namespace {

constexpr int fewest_formula_lines = 3;

// The box's editor. Text that comes from outside, by a paste of any kind (Ctrl+V,
// Shift+Insert, the context menu, the middle button) or a drop, all of which Qt hands to
// insertFromMimeData, goes to `insert_pasted`; text dragged within the box moves as it is.
class FormulaEditor final : public QPlainTextEdit {
  public:
    FormulaEditor(std::function<void(const QString& pasted)> insert_pasted, QWidget* parent)
        : QPlainTextEdit(parent), insert_pasted_(std::move(insert_pasted)) {}

  protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (moving_within_ || !source || !source->hasText() || isReadOnly()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        insert_pasted_(source->text());
        ensureCursorVisible();
    }

    void dropEvent(QDropEvent* event) override {
        const auto* from = qobject_cast<const QWidget*>(event->source());
        const QScopedValueRollback within(moving_within_,
                                          from && (from == this || isAncestorOf(from)));
        QPlainTextEdit::dropEvent(event);
    }

  private:
    std::function<void(const QString& pasted)> insert_pasted_;
    bool moving_within_ = false;
};

// Pasted text goes in as the engine reads it, over the selection, as one step of Ctrl+Z; the
// screen reader, which would say nothing of it, hears what went in.
void insert_pasted(FormulaBox& box, const FormulaBoxHooks& hooks, const QString& pasted) {
    const QString read = read_pasted_text(pasted);
    QTextCursor cursor = box.editor->textCursor();
    cursor.insertText(read, QTextCharFormat());
    box.editor->setTextCursor(cursor);
    if (!read.isEmpty()) hooks.pasted(read);
}

bool is_evaluation_key(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the box, where Tab types a tab; Shift+Tab leaves it as
// it leaves any other control.
std::optional<bool> leaving_forward(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return std::nullopt;
    const bool shift = key.modifiers().testFlag(Qt::ShiftModifier) || key.key() == Qt::Key_Backtab;
    if (!key.modifiers().testFlag(Qt::ControlModifier) && !shift) return std::nullopt;
    return !shift;
}

bool is_modifier_alone(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
    }
}

bool is_escape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
}

// Shift+F10, the context-menu key's chord; the Menu key itself reaches the box as the
// platform's request for the menu.
bool is_context_menu_key(const QKeyEvent& key) {
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

// Ctrl+M and Ctrl+R, the memory chords, as letters: the same keys on AZERTY and QWERTY.
bool is_chord(const QKeyEvent& key, Qt::Key letter) {
    return key.key() == letter && key.modifiers() == Qt::ControlModifier;
}

// A key pressed in the box changes what the result line shows, except the keys that change
// neither the text nor the cursor: a modifier pressed alone (the start of a chord such as
// Ctrl+Tab), the keys that leave the box for another control, the memory chords (their menus
// act as the memory buttons do), Ctrl+H (the history acts when something is chosen),
// Ctrl+L (the reading it shows takes the result line), Ctrl+C without a selection (it
// copies the shown result), Escape (it does what "RAZ formule" does) and the keys of the
// context menu.
bool key_keeps_the_result(const FormulaBox& box, const QKeyEvent& key) {
    if (is_modifier_alone(key) || leaving_forward(key).has_value() || is_escape(key) ||
        is_context_menu_key(key) || key.key() == Qt::Key_Menu)
        return true;
    if (is_chord(key, Qt::Key_M) || is_chord(key, Qt::Key_R) || is_chord(key, Qt::Key_H) ||
        is_chord(key, Qt::Key_L))
        return true;
    return key.matches(QKeySequence::Copy) && !box.editor->textCursor().hasSelection();
}

// The box's context menu opened from the keyboard, under the cursor rather than under the
// mouse pointer where the platform would open it, and once: the platform may answer the same
// key with a request of its own.
void open_context_menu(FormulaBox& box) {
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr) return;
    const QPoint at = box.editor->cursorRect().bottomLeft();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at,
                              box.editor->viewport()->mapToGlobal(at));
    const QScopedValueRollback opening(box.opening_context_menu, true);
    QCoreApplication::sendEvent(box.editor, &request);
}

// Ctrl+Z and its redo, heard with the formula they bring back: a screen reader takes the
// text they put back for no key's doing (the chord is released by then) and says nothing.
void undo_or_redo(FormulaBox& box, bool undo) {
    const QString before = formula_box_text(box);
    if (undo)
        box.editor->undo();
    else
        box.editor->redo();
    const QString after = formula_box_text(box);
    if (after != before && box.tell_screen_reader) box.tell_screen_reader(after);
}

void leave_formula_box(const FormulaBox& box, bool forward) {
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QCoreApplication::sendEvent(box.editor->window(), &tab);
}

// True when the key was one of the box's own and has been used.
bool run_formula_key(FormulaBox& box, const FormulaBoxHooks& hooks, const QKeyEvent& key) {
    if (is_evaluation_key(key)) {
        hooks.evaluate();
        return true;
    }
    if (std::optional<bool> forward = leaving_forward(key)) {
        leave_formula_box(box, *forward);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        // With a selection, the box copies it as usual.
        if (box.editor->textCursor().hasSelection()) return false;
        hooks.copy_result();
        return true;
    }
    if (is_escape(key)) {
        hooks.clear();
        return true;
    }
    if (is_context_menu_key(key)) {
        open_context_menu(box);
        return true;
    }
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)) {
        undo_or_redo(box, key.matches(QKeySequence::Undo));
        return true;
    }
    if (is_chord(key, Qt::Key_M)) {
        hooks.save_menu();
        return true;
    }
    if (is_chord(key, Qt::Key_R)) {
        hooks.recall_menu();
        return true;
    }
    if (is_chord(key, Qt::Key_H)) {
        hooks.history();
        return true;
    }
    if (is_chord(key, Qt::Key_L)) {
        hooks.show_reading();
        return true;
    }
    if (key.modifiers() != Qt::ControlModifier) return false;
    if (key.key() == Qt::Key_Up) {
        if (!is_walking(box.history)) hooks.walk_starts();
        show_earlier_formula(box);
        return true;
    }
    if (key.key() == Qt::Key_Down) {
        show_later_formula(box);
        return true;
    }
    return false;
}

}  // namespace

void create_formula_box(FormulaBox& box, FormulaBoxHooks hooks, QWidget* parent) {
    box.tell_screen_reader = hooks.tell_screen_reader;
    box.label = new QLabel(window_texts::formula_label, parent);
    box.editor = new FormulaEditor(
        [&box, hooks](const QString& pasted) { insert_pasted(box, hooks, pasted); }, parent);
    QPlainTextEdit* editor = box.editor;
    box.tell_focus = [editor] {
        QAccessibleEvent focus(editor, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    };
    // The label names the box for screen readers.
    box.label->setBuddy(editor);
    editor->setAccessibleName(window_texts::formula_box);
    frame_focus_of(editor);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setWordWrapMode(QTextOption::WrapAnywhere);
    // The box takes the room the other rows leave, as wide and as high as the window
    // allows; at the window's smallest, three whole lines, the fourth starting at its edge.
    const qreal line = QFontMetricsF(editor->font()).lineSpacing();
    const qreal top_margin = editor->document()->documentMargin();
    editor->setMinimumHeight(2 * editor->frameWidth() +
                             qCeil(top_margin + fewest_formula_lines * line));
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    intercept_events(editor, [&box, hooks](QEvent& event) {
        if (event.type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(event);
            // The result goes first, before a key of the box's own acts.
            if (!key_keeps_the_result(box, key)) hooks.user_changed();
            return run_formula_key(box, hooks, key);
        }
        // The platform's own request, from the Menu key, opens the menu under the cursor.
        if (event.type() == QEvent::ContextMenu && !box.opening_context_menu &&
            static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard) {
            open_context_menu(box);
            return true;
        }
        if (event.type() == QEvent::InputMethod &&
            !static_cast<QInputMethodEvent&>(event).commitString().isEmpty())
            hooks.user_changed();
        return false;
    });
    // Pasting, cutting, deleting or undoing through the context menu, and dropping text,
    // change the formula as typing does.
    QObject::connect(editor->document(), &QTextDocument::contentsChange, parent,
                     [&box, hooks](int, int removed, int added) {
                         if ((removed > 0 || added > 0) && !box.inserting_text) {
                             hooks.user_changed();
                             end_walk(box.history);
                         }
                     });
    follow_formula_marks(box.marks, editor, error_mark_style(program_colours(parent->palette())));
}

QString formula_box_text(const FormulaBox& box) {
    QString text = box.editor->document()->toRawText();
    // Enter ends a paragraph and Shift+Enter a line within it; both are line breaks.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Text the program puts in the box is not a change by the user: it clears nothing.
void replace_formula(FormulaBox& box, const QString& text) {
    const QScopedValueRollback by_program(box.inserting_text, true);
    remove_error_marks(box.marks);
    const bool changes = formula_box_text(box) != text;
    const int cursor_before = box.editor->textCursor().position();
    // Through a cursor rather than setPlainText, so that Ctrl+Z can bring the old text back.
    QTextCursor cursor(box.editor->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat());
    box.editor->setTextCursor(cursor);
    // Screen readers take text the program inserts for no key's doing and speak nothing of
    // it; what they speak is the line the cursor moves to. A cursor that stays moves nowhere.
    // A box without the keyboard is read whole when it takes it back.
    if (changes && cursor.position() == cursor_before && box.editor->hasFocus() &&
        box.tell_screen_reader)
        box.tell_screen_reader(text);
}

// A screen reader looks at the box some time after the program acted and reads it as it is
// by then; Orca, besides, says again any text that comes into the box holding its focus just
// after Enter, taking it for a completion of what was typed, and takes a box whose cursor moves
// while it holds the keyboard for its focus without a word. So the text goes in while the
// reader's focus is still on the control that was used, which no reader voices, the box's own
// cursor staying where it was; then the box takes the keyboard, which the reader announces
// with the box's line, the insertion in it; and only then does the cursor go after the text.
void insert_in_formula(FormulaBox& box, const QString& text) {
    const QScopedValueRollback by_program(box.inserting_text, true);
    QTextCursor inserting = box.editor->textCursor();
    inserting.clearSelection();
    QTextCursor staying = inserting;
    staying.setKeepPositionOnInsert(true);
    box.editor->setTextCursor(staying);
    inserting.insertText(text, QTextCharFormat());
    give_formula_the_keyboard(box);
    box.editor->setTextCursor(inserting);
}

// As for an insertion, the text changes while the reader's focus is elsewhere and the cursor
// goes last only once the box has the keyboard. A cursor moved meanwhile would have Orca take
// the box silently, unless it lands where the reader last saw it: so the new text is built
// around the cursor, which ends the one edit at the offset it had.
void replace_formula_from_elsewhere(FormulaBox& box, const QString& text) {
    const QScopedValueRollback by_program(box.inserting_text, true);
    remove_error_marks(box.marks);
    QTextCursor staying = box.editor->textCursor();
    staying.clearSelection();
    staying.setKeepPositionOnInsert(true);
    box.editor->setTextCursor(staying);
    const int before = staying.position();
    const int kept = std::min(before, static_cast<int>(text.size()));
    QTextCursor editing(box.editor->document());
    editing.beginEditBlock();
    // After the cursor, the end of the new text; before it, the new beginning put in front
    // of the old one (the cursor moving on by as much), then the old one taken out.
    editing.setPosition(before);
    editing.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editing.insertText(text.sliced(kept), QTextCharFormat());
    editing.setPosition(0);
    editing.insertText(text.first(kept), QTextCharFormat());
    editing.setPosition(kept + before, QTextCursor::KeepAnchor);
    editing.removeSelectedText();
    editing.endEditBlock();
    give_formula_the_keyboard(box);
    QTextCursor last(box.editor->document());
    last.movePosition(QTextCursor::End);
    box.editor->setTextCursor(last);
}

void give_formula_the_keyboard(FormulaBox& box) {
    box.editor->setFocus(Qt::OtherFocusReason);
    if (std::exchange(box.focus_untold, false)) box.tell_focus();
}

void show_earlier_formula(FormulaBox& box) {
    if (std::optional<QString> formula = step_back(box.history, formula_box_text(box)))
        replace_formula(box, *formula);
}

void show_later_formula(FormulaBox& box) {
    if (std::optional<QString> formula = step_forward(box.history)) replace_formula(box, *formula);
}

void set_formula_menu(FormulaBox& box, std::vector<FormulaMenuEntry> entries) {
    QPlainTextEdit* editor = box.editor;
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                     [editor, entries = std::move(entries)](const QPoint& at) {
                         std::unique_ptr<QMenu> menu(editor->createStandardContextMenu(at));
                         menu->addSeparator();
                         std::vector<QAction*> actions;
                         for (const FormulaMenuEntry& entry : entries) {
                             QAction* action = menu->addAction(entry.text);
                             action->setShortcut(entry.keys);
                             action->setShortcutVisibleInContextMenu(true);
                             actions.push_back(action);
                         }
                         QAction* chosen = menu->exec(editor->viewport()->mapToGlobal(at));
                         for (std::size_t i = 0; i < actions.size(); ++i)
                             if (chosen == actions[i]) entries[i].choose();
                     });
}

}  // namespace velmora
