#include "window/window_program.h"

#include "window/main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

int run_window_program(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt's own texts (the formula box's context menu) in French whatever the system
    // language; without the translation the window still opens, those texts in English.
    QTranslator qt_texts;
    if (qt_texts.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_texts);

    std::unique_ptr<MainWindow> window = start_main_window(QDir::current(), desktop_launchers());
    window->root->show();
    return QApplication::exec();
}

}  // namespace velmora
