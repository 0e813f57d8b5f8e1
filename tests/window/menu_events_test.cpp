// What assistive technology is told while a memory menu is open, on Qt's X11 platform under a
// virtual X server: there the menu takes the keyboard from the window's native window and
// gives it back, as on a Linux desktop, and Qt tells assistive technology what happens.
#include "window/event_hook.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QWindow>

#include <algorithm>

using namespace velmora;
using namespace velmora::test_support;

class MenuEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void the_menu_is_heard_and_the_window_never_activated_again_data();
    void the_menu_is_heard_and_the_window_never_activated_again();
};

namespace {

// What assistive technology is told from its making on: each event's object, and the name and
// state of what the event is about. Qt's own handler comes back when it goes.
struct TechnologyEvents {
    struct Told {
        QAccessible::Event type;
        QObject* object;
        QString name;
        QAccessible::State state;
        bool activation;  // a change of "active", which Qt's bridge tells as an activation
    };
    QList<Told> told;

    TechnologyEvents() {
        recording = this;
        previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            QAccessibleInterface* about = event->accessibleInterface();
            const bool activation =
                event->type() == QAccessible::StateChanged &&
                static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active;
            recording->told.append({event->type(), event->object(),
                                    about ? about->text(QAccessible::Name) : QString(),
                                    about ? about->state() : QAccessible::State(), activation});
        });
    }
    ~TechnologyEvents() {
        QAccessible::installUpdateHandler(previous);
        recording = nullptr;
    }
    TechnologyEvents(const TechnologyEvents&) = delete;
    TechnologyEvents& operator=(const TechnologyEvents&) = delete;

    // The names of what took the focus, in order.
    QStringList focused() const {
        QStringList names;
        for (const Told& one : told)
            if (one.type == QAccessible::Focus) names.append(one.name);
        return names;
    }
    // Whether `window` was told activated, or took the focus itself.
    bool tells_activation_of(const QObject* window) const {
        return std::ranges::any_of(told, [window](const Told& one) {
            return one.object == window && (one.activation || one.type == QAccessible::Focus);
        });
    }

    static inline TechnologyEvents* recording = nullptr;
    static inline QAccessible::UpdateHandler previous = nullptr;
};

QMenu* open_menu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

void MenuEventsTest::initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("needs Qt's X11 platform, where the menu takes the keyboard");
    // On once Qt has reached the accessibility bus.
    QTRY_VERIFY2(QAccessible::isActive(),
                 "Qt's accessibility is off: no accessibility bus, or no "
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}

void MenuEventsTest::the_menu_is_heard_and_the_window_never_activated_again_data() {
    QTest::addColumn<int>("chord");
    QTest::addColumn<bool>("first_disabled");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("Ctrl+M, Down, Down, Enter")
        << int(Qt::Key_M) << false
        << QStringList{"Enregistrer le résultat dans la mémoire", "M1 : (Vide)", "M2 : 7"};
    QTest::newRow("Ctrl+R, Down, Down, Enter")
        << int(Qt::Key_R) << true << QStringList{"Insérer une mémoire", "RM1 : (Vide)", "RM2 : 7"};
}

// The menu takes the focus with its name, then each entry Down reaches; the box takes it back
// after the choice; the window is never told activated, neither while the menu has the
// keyboard nor once the box has it again.
void MenuEventsTest::the_menu_is_heard_and_the_window_never_activated_again() {
    QFETCH(int, chord);
    QFETCH(bool, first_disabled);
    QFETCH(QStringList, heard);
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "\n7\n"); });
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("1234,5*2"));
    QVERIFY(activate(w));
    QWindow* native = w.root->windowHandle();
    TechnologyEvents events;
    // Qt's bridge tells these too as the window's activation and deactivation.
    int window_activations = 0;
    watch_events(w.root.get(), [&window_activations](QEvent& event) {
        if (event.spontaneous() &&
            (event.type() == QEvent::WindowActivate || event.type() == QEvent::WindowDeactivate))
            ++window_activations;
    });

    QTest::keyClick(w.formula.editor, Qt::Key(chord), Qt::ControlModifier);
    QMenu* menu = open_menu();
    QVERIFY(menu != nullptr);
    QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(events.told.last().state.focused);
    QCOMPARE(events.told.last().state.disabled, first_disabled);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(open_menu() == nullptr);
    QTRY_COMPARE(QGuiApplication::focusWindow(), native);

    const QStringList focused = events.focused();
    QCOMPARE(focused.mid(0, heard.size()), heard);
    QCOMPARE(focused.last(), QStringLiteral("Formule de calcul"));
    QVERIFY2(!events.tells_activation_of(w.root.get()), "the window was told activated");
    QCOMPARE(window_activations, 0);
    QCOMPARE(QApplication::activeWindow(), w.root.get());
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

QTEST_MAIN(MenuEventsTest)
#include "menu_events_test.moc"
