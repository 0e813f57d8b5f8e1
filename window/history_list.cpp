#include "window/history_list.h"

#include "engine/pipeline.h"
#include "window/event_hook.h"
#include "window/formula_box.h"
#include "window/formula_history.h"
#include "window/guide_help.h"
#include "window/result_area.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace velmora {
namespace {

// The longest text a row shows; a longer calculation shows whole in its tooltip, up to
// ten times as much, and comes back whole.
constexpr qsizetype shown_characters = 300;

// How long the search waits after a keystroke before the number of matches is told, so
// that typing is not talked over.
constexpr int count_told_after_ms = 600;

QString cut_to(QString text, qsizetype characters) {
    if (text.size() <= characters) return text;
    // Never between the two halves of a character past the basic plane.
    qsizetype cut = characters;
    if (text[cut].isLowSurrogate()) --cut;
    return text.first(cut) + u'…';
}

// The calculations the list shows: those the search matches, newest first.
class CalculationsModel : public QAbstractListModel {
  public:
    explicit CalculationsModel(std::vector<PastCalculation> listed, QObject* parent)
        : QAbstractListModel(parent), listed_(std::move(listed)) {
        show_matches(QString());
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(shown_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || std::size_t(index.row()) >= shown_.size()) return {};
        const QString& text = listed_[shown_[std::size_t(index.row())]].shown;
        switch (role) {
            case Qt::DisplayRole:
                return cut_to(QString(text).replace(u'\n', QStringLiteral(" ⏎ ")),
                              shown_characters);
            case Qt::AccessibleTextRole:
                return cut_to(QString(text).replace(u'\n', u' '), shown_characters);
            case Qt::ToolTipRole:
                return cut_to(text, 10 * shown_characters);
            default:
                return {};
        }
    }

    void show_matches(QStringView search) {
        beginResetModel();
        shown_ = matching_calculations(listed_, search);
        endResetModel();
    }

    const PastCalculation* calculation_at(int row) const {
        if (row < 0 || std::size_t(row) >= shown_.size()) return nullptr;
        return &listed_[shown_[std::size_t(row)]];
    }

    std::size_t shown_count() const { return shown_.size(); }

  private:
    std::vector<PastCalculation> listed_;
    std::vector<std::size_t> shown_;
};

// The open list's parts.
struct HistoryDialog {
    QDialog* dialog = nullptr;
    QLineEdit* search = nullptr;
    QLabel* count = nullptr;
    QListView* list = nullptr;
    CalculationsModel* model = nullptr;
    QTimer* count_timer = nullptr;
};

bool is_enter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers modifiers_but_keypad(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

// What was chosen lands in the box: the formula in place of the box's text, or the result
// at its cursor. The keyboard goes back first, so that a screen reader hears the return to
// the box and then its new text, as after a memory or a picker; the result line and the
// buttons go as they go when the user types.
void put_in_formula(const PastCalculation& chosen, bool result_only,
                    const HistoryNeighbours& neighbours) {
    FormulaBox& formula = neighbours.formula;
    give_formula_the_keyboard(formula);
    clear_result_on_change(neighbours.result, neighbours.memory);
    end_walk(formula.history);
    if (result_only)
        insert_in_formula(formula, chosen.result);
    else
        replace_formula(formula, chosen.formula);
}

void choose(const HistoryDialog& parts, bool result_only, const HistoryNeighbours& neighbours) {
    const PastCalculation* chosen = parts.model->calculation_at(parts.list->currentIndex().row());
    if (chosen == nullptr) return;
    const PastCalculation taken = *chosen;  // the list goes with the dialog
    parts.dialog->accept();
    put_in_formula(taken, result_only, neighbours);
}

void show_search(const HistoryDialog& parts) {
    parts.model->show_matches(parts.search->text());
    const std::size_t count = parts.model->shown_count();
    parts.count->setText(window_texts::history::count(count));
    parts.list->setAccessibleDescription(parts.count->text());
    if (count > 0) parts.list->setCurrentIndex(parts.model->index(0));
    parts.count_timer->start();
}

// The keys of the search field and of the list: Enter and Alt+Enter choose, Escape
// closes; Down goes from the search into the list and Up from the list's first row back.
bool run_history_key(const HistoryDialog& parts, const QWidget* receiver, const QKeyEvent& key,
                     const HistoryNeighbours& neighbours) {
    if (is_enter(key) && (modifiers_but_keypad(key) == Qt::NoModifier ||
                          modifiers_but_keypad(key) == Qt::AltModifier)) {
        choose(parts, modifiers_but_keypad(key) == Qt::AltModifier, neighbours);
        return true;
    }
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        parts.dialog->reject();
        return true;
    }
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier) return false;
    if (receiver == parts.search && key.key() == Qt::Key_Down && parts.model->shown_count() > 0) {
        // The entry is made current once the list has the keyboard, so that a screen reader
        // hears it as well as the list and its size, which the count would talk over.
        parts.count_timer->stop();
        const int row = std::max(0, parts.list->currentIndex().row());
        parts.list->setFocus(Qt::TabFocusReason);
        parts.list->setCurrentIndex(QModelIndex());
        parts.list->setCurrentIndex(parts.model->index(row));
        return true;
    }
    if (receiver == parts.list && key.key() == Qt::Key_Up &&
        parts.list->currentIndex().row() <= 0) {
        parts.search->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

HistoryDialog make_history_dialog(std::vector<PastCalculation> listed, QWidget* window) {
    HistoryDialog parts;
    parts.dialog = new QDialog(window);
    QDialog* dialog = parts.dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(window_texts::history::title);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(window_texts::history::search_label, dialog);
    parts.search = new QLineEdit(dialog);
    label->setBuddy(parts.search);
    parts.search->setAccessibleName(window_texts::history::search);
    parts.search->setToolTip(window_texts::history::search_tip);
    parts.count = new QLabel(dialog);
    parts.list = new QListView(dialog);
    parts.model = new CalculationsModel(std::move(listed), parts.list);
    parts.list->setModel(parts.model);
    parts.list->setAccessibleName(window_texts::history::list);
    parts.list->setUniformItemSizes(true);
    parts.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts.list->setSelectionMode(QAbstractItemView::SingleSelection);
    parts.list->setTextElideMode(Qt::ElideRight);
    auto* search_row = new QHBoxLayout;
    search_row->addWidget(label);
    search_row->addWidget(parts.search, 1);
    layout->addLayout(search_row);
    layout->addWidget(parts.count);
    layout->addWidget(parts.list, 1);
    parts.count_timer = new QTimer(dialog);
    parts.count_timer->setSingleShot(true);
    parts.count_timer->setInterval(count_told_after_ms);
    // The dialog takes most of the window it opens over.
    dialog->resize(window->size() * 0.9);
    return parts;
}

QPushButton* make_history_button(const QString& text, const QString& tip, QDialog* dialog) {
    QPushButton* button = make_button(text, tip, dialog);
    // Enter chooses in the list; no button takes it as the dialog's default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void open_history(const HistoryNeighbours& neighbours, WindowContext& context) {
    FormulaHistory& history = neighbours.formula.history;
    follow_log(history, context.directory);
    const HistoryDialog parts = make_history_dialog(listed_calculations(history), context.window);
    QDialog* dialog = parts.dialog;
    QPushButton* take = make_history_button(window_texts::history::take_formula,
                                            window_texts::history::take_formula_tip, dialog);
    QPushButton* insert = make_history_button(window_texts::history::insert_result,
                                              window_texts::history::insert_result_tip, dialog);
    QPushButton* close =
        make_history_button(window_texts::history::close, window_texts::history::close_tip, dialog);
    dialog->layout()->addWidget(make_button_row({take, insert, close}, dialog));
    QObject::connect(take, &QPushButton::clicked, dialog,
                     [parts, neighbours] { choose(parts, false, neighbours); });
    QObject::connect(insert, &QPushButton::clicked, dialog,
                     [parts, neighbours] { choose(parts, true, neighbours); });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(parts.list, &QListView::doubleClicked, dialog,
                     [parts, neighbours] { choose(parts, false, neighbours); });
    QObject::connect(parts.search, &QLineEdit::textChanged, dialog,
                     [parts] { show_search(parts); });
    QObject::connect(parts.count_timer, &QTimer::timeout, dialog,
                     [parts, &context] { context.announcer(*parts.dialog, parts.count->text()); });
    QObject::connect(dialog, &QDialog::rejected, dialog,
                     [neighbours] { give_formula_the_keyboard(neighbours.formula); });
    // The window's F1 does not reach into the dialog, which has a page of its own.
    auto* help = new QShortcut(QKeySequence::HelpContents, dialog);
    QObject::connect(help, &QShortcut::activated, dialog, [neighbours, &context] {
        open_guide(neighbours.result.line, context, QStringLiteral("fenetre.html#historique"));
    });
    for (QWidget* keyed : {static_cast<QWidget*>(parts.search), static_cast<QWidget*>(parts.list)})
        intercept_events(keyed, [parts, keyed, neighbours](QEvent& event) {
            return event.type() == QEvent::KeyPress &&
                   run_history_key(parts, keyed, static_cast<const QKeyEvent&>(event), neighbours);
        });
    show_search(parts);
    parts.search->setFocus(Qt::OtherFocusReason);
    dialog->open();
}

void follow_log(FormulaHistory& history, const QDir& directory) {
    const Expected<bool> changed = refresh_log_records(directory, history.log_read);
    if (!changed)
        take_log_records(history, {});
    else if (*changed)
        take_log_records(history, history.log_read.records);
}

void remember_evaluation(FormulaHistory& history, const QString& formula,
                         const EvaluationOutcome& outcome, const EngineState& state, bool logging) {
    std::optional<LogRecord> calculation;
    if (!outcome.failure_kind && state.last_valid_result) {
        if (Expected<LogRecord> record =
                log_record_of(typed_formula(formula), *state.last_valid_result))
            calculation = std::move(*record);
    }
    remember_formula(history, formula, calculation, logging);
}

FormulaMenuEntry history_menu_entry(std::function<void()> open) {
    return {window_texts::history::menu_entry, QKeySequence(Qt::CTRL | Qt::Key_H), std::move(open)};
}

}  // namespace velmora
