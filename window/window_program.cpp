#include "window/window_program.h"

#include "window/main_window.h"
#include "window/system_theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

bool install_qt_french_texts() {
    auto* qt_texts = new QTranslator(QCoreApplication::instance());
    if (!qt_texts->load(QStringLiteral("qtbase_fr"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt_texts;
        return false;
    }
    return QCoreApplication::installTranslator(qt_texts);
}

int run_window_program(int argc, char** argv) {
    QApplication application(argc, argv);
    // The system's light or dark mode, at start and whenever the user switches.
    follow_desktop_app_mode();
    // Ties the window to velmora.desktop, whose icon the desktop's task bar then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    install_qt_french_texts();
    std::unique_ptr<MainWindow> window = start_main_window(QDir::current(), desktop_launchers());
    window->root->show();
    return QApplication::exec();
}

}  // namespace velmora
