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
void toggle_topmost(MainWindow& window);
void update_function_list(MainWindow& window);
void update_variable_list(MainWindow& window);
void refresh_comboboxes(MainWindow& window);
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
