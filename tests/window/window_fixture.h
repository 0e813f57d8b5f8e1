#pragma once

#include "tests/shown.h"
#include "window/formula_buttons.h"
#include "window/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace velmora::test_support {

// What the window asked of the desktop instead of starting programs.
struct DesktopRecord {
    QList<QStringList> editor_runs;  // program followed by its arguments
    QList<bool> on_top_during_runs;
    QList<bool> enabled_during_runs;
    QList<QUrl> opened;
    // What the desktop answers: false as if the program could not be started.
    bool editor_starts = true;
    bool browser_opens = true;
};

// A started main window over its own empty temporary directory; the desktop seams record
// instead of starting an editor or a browser.
struct TestWindow {
    QTemporaryDir directory;
    std::shared_ptr<DesktopRecord> desktop = std::make_shared<DesktopRecord>();
    std::unique_ptr<MainWindow> window;
    // Runs while the "editor" is open, e.g. to edit the file as a user would.
    std::function<void(const QString& file)> while_editing;

    QDir dir() const { return QDir(directory.path()); }
};

// A file of the test's own folder; a test that cannot write it stops the test program, as
// nothing after it would mean anything.
inline void write_file(const QDir& dir, const QString& name, const QByteArray& content) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size() || !file.flush())
        qFatal("cannot write the test's file %s: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
}

inline QByteArray read_file(const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// `prepare` fills the working directory before start-up.
inline std::unique_ptr<TestWindow> open_window(
    const std::function<void(const QDir&)>& prepare = {}) {
    auto test = std::make_unique<TestWindow>();
    if (prepare) prepare(test->dir());
    TestWindow* raw = test.get();
    DesktopLaunchers launchers{
        .run_and_wait =
            [raw](const ProgramCommand& command) {
                const QStringList& arguments = command.arguments;
                raw->desktop->editor_runs.append(QStringList{command.program} + arguments);
                raw->desktop->on_top_during_runs.append(
                    raw->window->root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                raw->desktop->enabled_during_runs.append(raw->window->root->isEnabled());
                if (raw->while_editing && !arguments.isEmpty())
                    raw->while_editing(arguments.last());
                return raw->desktop->editor_starts;
            },
        .open_url =
            [raw](const QUrl& address, const std::function<void(bool)>& report) {
                raw->desktop->opened.append(address);
                report(raw->desktop->browser_opens);
            },
    };
    test->window = start_main_window(test->dir(), launchers);
    test->window->root->show();
    return test;
}

inline void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the box's indicator, where a user would.
inline void click(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Replaces the formula box's content as the program does, without key presses: the result
// line and the buttons keep their states.
inline void set_formula(MainWindow& window, const QString& text) {
    replace_formula(window.formula, text);
}

inline void evaluate(MainWindow& window, const QString& formula) {
    set_formula(window, formula);
    click(window.formula_buttons.evaluate);
}

// What the window tells the screen reader from now on, in order.
inline std::shared_ptr<QStringList> record_announcements(MainWindow& window) {
    auto heard = std::make_shared<QStringList>();
    window.context.announcer = [heard](QWidget&, const QString& text) { heard->append(text); };
    return heard;
}

inline QString result_text(const MainWindow& window) {
    return window.result.line.text;
}

// The window active and the formula box holding the keyboard, as after a click into it;
// false when the window could not be made so. Called as QVERIFY(activate(w)), so that the
// test stops there.
[[nodiscard]] inline bool activate(MainWindow& window) {
    window.root->activateWindow();
    if (!QTest::qWaitForWindowActive(window.root.get())) return false;
    window.formula.editor->setFocus(Qt::MouseFocusReason);
    return QApplication::focusWidget() == window.formula.editor;
}

// Every layout request the last changes made handled, as the event loop would handle them
// before the next drawing; a layout may ask for its parent's in turn, up to the window.
inline void settle_layouts() {
    for (int depth = 0; depth < 8; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

inline void put_cursor(MainWindow& window, int position) {
    QTextCursor cursor = window.formula.editor->textCursor();
    cursor.setPosition(position);
    window.formula.editor->setTextCursor(cursor);
}

// Where `widget` lies in the window, in the window's coordinates.
inline QRect place_in_window(const MainWindow& window, const QWidget* widget) {
    return QRect(widget->mapTo(window.root.get(), QPoint(0, 0)), widget->size());
}

inline QStringList entries(const QComboBox* picker) {
    QStringList list;
    for (int i = 0; i < picker->count(); ++i) list.append(picker->itemText(i));
    return list;
}

}  // namespace velmora::test_support
