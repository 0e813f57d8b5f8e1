/*
 * Opens the installed guide at the page that fits a control, in the default browser. A request
 * goes from the control to a page name with an optional section, then to a local file address, and
 * on to the launcher once the file is known to exist. Failures end on the result line, and the
 * browser's may come after open_guide has returned. The handlers keep a reference to the main
 * window, which must outlive them.
 */
#include "window/guide_help.h"

#include "window/main_window.h"
#include "window/result_line.h"
#include "window/spoken.h"
#include "window/window_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>

namespace velmora {
namespace {

template <typename Buttons>
bool is_among(const Buttons& buttons, const QWidget* control) {
    return std::ranges::find(buttons, control) != std::ranges::end(buttons);
}

bool is_memory_control(const MemoryArea& memory, const QWidget* control) {
    return control == memory.clear || is_among(memory.save_buttons, control) ||
           is_among(memory.recall_buttons, control) || is_among(memory.slot_labels, control);
}

}  // namespace

QString guide_page_for(const MainWindow& window, const QWidget* control) {
    // Null comes from a window where nothing has the keyboard yet; testing it first also keeps it
    // from matching a control pointer that is still null.
    if (!control) return QStringLiteral("index.html");
    if (control == window.formula.editor) return QStringLiteral("langage.html");
    if (is_memory_control(window.memory, control)) return QStringLiteral("memoires.html");
    const OptionBoxes& options = window.options;
    if (control == options.two_decimals || control == options.thousand_separator)
        return QStringLiteral("langage.html#affichage");
    if (control == window.edit_button || control == window.pickers.functions ||
        control == window.pickers.variables)
        return QStringLiteral("definitions.html");
    if (control == options.logging || control == window.log.clear || control == window.log.view)
        return QStringLiteral("fenetre.html#journal");
    if (control == options.stay_on_top) return QStringLiteral("fenetre.html#premier-plan");
    if (control == window.result.line.view) return QStringLiteral("fenetre.html#resultat");
    const FormulaButtons& buttons = window.formula_buttons;
    if (control == buttons.evaluate || control == buttons.reuse ||
        control == buttons.insert_result || control == buttons.clear ||
        control == window.result.copy)
        return QStringLiteral("fenetre.html#boutons");
    return QStringLiteral("index.html");
}

QUrl guide_address(const QString& folder, const QString& page) {
    const qsizetype hash = page.indexOf(u'#');
    // The section is cut off before the path is built, since fromLocalFile would take '#' as part
    // of the file name: "fenetre.html#journal" gives the file "fenetre.html" and the fragment
    // "journal".
    QUrl address = QUrl::fromLocalFile(
        QFileInfo(folder + u'/' + page.first(hash < 0 ? page.size() : hash)).absoluteFilePath());
    if (hash >= 0) address.setFragment(page.sliced(hash + 1));
    return address;
}

void open_guide(ResultLine& line, WindowContext& context, const QString& page) {
    const QUrl address = guide_address(context.guide_folder, page);
    // toLocalFile leaves the fragment out, so the test is on the page's file alone.
    if (!QFileInfo(address.toLocalFile()).isFile()) {
        report_failure(
            line, context,
            window_texts::guide_not_installed(QDir::toNativeSeparators(address.toLocalFile())));
        return;
    }
    // The answer may come after the window is gone: it then has nowhere to be shown.
    const QPointer<QWidget> root = context.window;
    // `line` and `context` are held by reference, so the handler uses them only after `root`
    // proves the window alive, and must keep that order.
    context.launchers.open_url(address, [&line, &context, root](bool opened) {
        if (!opened && root) report_failure(line, context, window_texts::browser_not_started);
    });
}

FormulaMenuEntry guide_menu_entry(MainWindow& window) {
    return {window_texts::guide_entry, QKeySequence(QKeySequence::HelpContents), [&window] {
                // The menu belongs to the formula box, so its page is asked for whatever has the
                // keyboard.
                open_guide(window.result.line, window.context,
                           guide_page_for(window, window.formula.editor));
            }};
}

void add_guide_help(MainWindow& window) {
    QWidget* root = window.root.get();
    auto* help = new QShortcut(QKeySequence::HelpContents, root);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, root, [&window] {
        // The control is looked up at each press, not when the shortcut is made.
        open_guide(window.result.line, window.context,
                   guide_page_for(window, window.root->focusWidget()));
    });
    window.formula.editor->setToolTip(window_texts::tips::formula_box);
}

}  // namespace velmora
