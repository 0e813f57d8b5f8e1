#include "window/announce.h"
#include "window_fixture.h"

#include <QAccessible>

#include <windows.h>

#include <uiautomation.h>

using namespace velmora;
using namespace velmora::test_support;

// The announcement's road on Windows as far as this test can follow it: a UI Automation client
// asks for the window's element (the request every screen reader makes first, which switches
// Qt's UI Automation on), then each announcement reaches UiaRaiseNotificationEvent with its
// text. What that function does with it belongs to Windows; under Wine, whose function is a
// stub that traces its arguments, CTest reads them in the trace (WINEDEBUG=fixme+uiautomation).
class AnnouncementWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void announcements_are_raised_as_ui_automation_notifications();
};

void AnnouncementWindowsTest::announcements_are_raised_as_ui_automation_notifications() {
    auto test = open_window();
    MainWindow& w = *test->window;
    activate(w);
    QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
    const auto window = reinterpret_cast<HWND>(w.root->winId());
    // The client's first question, as UI Automation sends it to a window.
    const LRESULT element = SendMessageW(window, WM_GETOBJECT, 0, UiaRootObjectId);
    QVERIFY2(element != 0, "the window gives UI Automation no element");
    QVERIFY(QAccessible::isActive());

    announce(*w.formula.editor, QStringLiteral("Resultat : 4 321.0"));
    announce(*w.root, QStringLiteral("Copie : 4321,0"));
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

QTEST_MAIN(AnnouncementWindowsTest)
#include "announcement_windows_test.moc"
