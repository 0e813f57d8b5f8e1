#pragma once

class QPushButton;

namespace velmora {

struct MainWindow;

// "Effacer le journal" and "Afficher le journal", for JOURNALISATION.TXT.
struct LogButtons {
    QPushButton* clear = nullptr;
    QPushButton* view = nullptr;
};

// Makes both buttons in the window's root. The log is shown in the system's editor, the
// window not kept on top meanwhile; a log not written yet is said so in the result line.
void create_log_buttons(MainWindow& window);

}  // namespace velmora
