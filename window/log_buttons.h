#pragma once

class QPushButton;

namespace velmora {

struct FormulaBox;
struct OptionBoxes;
struct ResultLine;
struct WindowContext;

// "Effacer le journal" and "Afficher le journal", for JOURNALISATION.TXT.
struct LogButtons {
    QPushButton* clear = nullptr;
    QPushButton* view = nullptr;
};

// What the log buttons change beside the file: the formula box takes the keyboard back, the
// result line tells a failure, and the options say whether the window goes back on top.
struct LogNeighbours {
    FormulaBox& formula;
    ResultLine& result_line;
    const OptionBoxes& options;
};

// Makes both buttons in the context's window. The log is shown in the system's editor, the
// window not kept on top meanwhile; a log not written yet is said so in the result line.
void create_log_buttons(LogButtons& log, LogNeighbours neighbours, WindowContext& context);

}  // namespace velmora
