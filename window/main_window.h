#pragma once

#include "engine/pipeline.h"
#include "engine/working_files.h"
#include "files/definitions_file.h"
#include "window/desktop_launchers.h"
#include "window/formula_history.h"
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
// Created by start_main_window; its actions are in window_actions.h.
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
    FormulaHistory history;
    // The bytes of VARIABLES.TXT and MEMOIRE.TXT the pickers were last filled from.
    std::optional<DefinitionsSources> picker_sources;

    // True while the program itself changes the formula's text, which then clears nothing.
    bool inserting_text = false;
    // True while an editor runs: the window is disabled and refuses to close.
    bool waiting_for_editor = false;

    // Declared last so the widgets go first, while the values their actions use still exist.
    std::unique_ptr<QWidget> root;
};

// Start-up: builds the window over the working files of `directory`, fills the pickers,
// reads the memory slots (creating MEMOIRE.TXT) and applies always-on-top. The window is
// not shown yet. Never stops on a broken working file.
std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers);

}  // namespace velmora
