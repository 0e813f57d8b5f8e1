#pragma once

#include "window/main_window.h"

// What the window's controls do. Each action runs to its end on the event thread, reads
// the window's elements and engine state, and calls into engine/ and files/ for the rest.
namespace velmora {

// The whole content of the formula box, lines joined by "\n", characters as typed.
QString formula_box_text(const MainWindow& window);

// Replaces the formula box's whole content as text inserted by the program (it clears
// nothing; Ctrl+Z gives the former text back) and removes the marks; the cursor goes last.
void replace_formula(MainWindow& window, const QString& text);

void evaluate_formula(MainWindow& window);
void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome);
void clear_result_on_change(MainWindow& window);
void reuse_result(MainWindow& window);
void insert_last_result(MainWindow& window);
void update_insert_button_state(MainWindow& window);
void clear_formula(MainWindow& window);
// The formula evaluated before (or after) the shown one during this run.
void show_earlier_formula(MainWindow& window);
void show_later_formula(MainWindow& window);
void update_display(MainWindow& window);
void copy_to_clipboard(MainWindow& window);
// Ctrl+C in the formula box: the selection when there is one, as the box copies it;
// otherwise the shown result as "Copier le résultat" copies it, when that button is
// enabled. True when the result was copied (the box then has nothing to do).
bool copy_result_unless_selected(MainWindow& window);
void toggle_topmost(MainWindow& window);
// Fills the function picker, then the variable picker, each showing its first entry.
void refresh_comboboxes(MainWindow& window);
// Refills the pickers when VARIABLES.TXT or MEMOIRE.TXT changed since they were filled and
// the definitions still load, each keeping the entry it showed where the new list holds it.
void follow_working_files(MainWindow& window);
void on_function_select(MainWindow& window, int index);
void on_variable_select(MainWindow& window, int index);
void edit_variables(MainWindow& window);
void view_log(MainWindow& window);
void clear_log_file(MainWindow& window);
void initialize_memory_slots(MainWindow& window);
void save_result_to_memory(MainWindow& window, int slot);
void recall_memory_slot(MainWindow& window, int slot);
void clear_memory_slots(MainWindow& window);
void open_link(MainWindow& window);

}  // namespace velmora
