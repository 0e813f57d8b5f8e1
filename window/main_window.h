#pragma once

#include "engine/pipeline.h"
#include "engine/working_files.h"
#include "window/desktop_launchers.h"
#include "window/formula_marks.h"
#include "window/result_line.h"

#include <QDir>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

inline constexpr int memory_buttons_count = 5;

// The main window: its elements, the engine state of the run, and where its files are.
// Created by start_main_window; every action below runs to its end on the event thread.
struct MainWindow {
    QDir directory;
    WorkingFiles files;
    DesktopLaunchers launchers;
    EngineState state;

    QLabel* text_input_label = nullptr;
    QPlainTextEdit* text_input = nullptr;
    QCheckBox* two_decimals_radio = nullptr;
    QCheckBox* thousand_separator_radio = nullptr;
    QCheckBox* topmost_checkbutton = nullptr;
    QCheckBox* log_checkbutton = nullptr;
    QPushButton* eval_button = nullptr;
    QPushButton* reuse_button = nullptr;
    QPushButton* insert_result_button = nullptr;
    QPushButton* raz_button = nullptr;
    ResultLine result_label;
    QPushButton* copy_button = nullptr;
    QPushButton* clear_log_button = nullptr;
    QPushButton* view_log_button = nullptr;
    QPushButton* edit_button = nullptr;
    QLabel* function_label = nullptr;
    QComboBox* function_combobox = nullptr;
    QLabel* variable_label = nullptr;
    QComboBox* variable_combobox = nullptr;
    QLabel* memo_label = nullptr;
    std::array<QPushButton*, memory_buttons_count> memo_buttons{};
    std::array<QPushButton*, memory_buttons_count> recall_buttons{};
    std::array<QLabel*, memory_buttons_count> memory_labels{};
    QPushButton* raz_memory_button = nullptr;
    QLabel* link_label = nullptr;
    FormulaMarks marks;

    // Declared last so the widgets go first, while the values their actions use still exist.
    std::unique_ptr<QWidget> root;
};

// Start-up: builds the window over the working files of `directory`, fills the pickers,
// reads the memory slots (creating MEMOIRE.TXT) and applies always-on-top. The window is
// not shown yet. Never stops on a broken working file.
std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers);

// The whole content of the formula box, lines joined by "\n", characters as typed.
QString formula_box_text(const MainWindow& window);

void evaluate_formula(MainWindow& window);
void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome);
void clear_result_on_change(MainWindow& window);
void reuse_result(MainWindow& window);
void insert_last_result(MainWindow& window);
void update_insert_button_state(MainWindow& window);
void clear_formula(MainWindow& window);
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
