/*
 * Checks how the text of a desktop entry and a file path turn into the command that opens the
 * file. Each row pairs an entry's bytes with the expected command, program first and arguments
 * after it. Qt Test calls the _data slot to build the rows, then runs the check once for each.
 */
#include "window/desktop_entry.h"

#include <QTest>

using namespace velmora;

class DesktopEntryTest : public QObject {
    Q_OBJECT

  private slots:
    void an_entry_opens_the_file_data();
    void an_entry_opens_the_file();
};

void DesktopEntryTest::an_entry_opens_the_file_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("command");  // empty: no command
    // The space in the folder shows that the path stays one argument. The test slot writes the
    // same path again, so the two must change together.
    const QString file = QStringLiteral("/tmp/a b/JOURNALISATION.TXT");
    QTest::newRow("file list") << QByteArray("[Desktop Entry]\nExec=mousepad %F\n")
                               << QStringList{"mousepad", file};
    QTest::newRow("address, quoted program")
        << QByteArray("[Desktop Entry]\nExec=\"/opt/my editor/ed\" --new-window %U\n")
        << QStringList{"/opt/my editor/ed", "--new-window", file};
    QTest::newRow("no file code: the file goes last")
        << QByteArray("[Desktop Entry]\nName=Ed\nExec=ed -p x\n")
        << QStringList{"ed", "-p", "x", file};
    // A lone %i leaves no argument at all, while --title=%c keeps its own with nothing after the
    // sign. The second %f does not repeat the file.
    QTest::newRow("other codes dropped, %% kept")
        << QByteArray("[Desktop Entry]\nExec=ed %i --title=%c --at=100%% %f %f\n")
        << QStringList{"ed", "--title=", "--at=100%", file};
    // In the file: Exec="my\\"ed\\"\sx" %f, its string escapes undone first.
    QTest::newRow("escapes of the format and of quotes")
        << QByteArray("[Desktop Entry]\nExec=\"my\\\\\"ed\\\\\"\\sx\" %f\n")
        << QStringList{"my\"ed\" x", file};
    QTest::newRow("in a terminal") << QByteArray("[Desktop Entry]\nTerminal=true\nExec=vim %F\n")
                                   << QStringList{"x-terminal-emulator", "-e", "vim", file};
    QTest::newRow("Exec of another group only")
        << QByteArray("[Desktop Entry]\nName=Ed\n[Desktop Action new]\nExec=ed %f\n")
        << QStringList{};
    QTest::newRow("no entry at all") << QByteArray() << QStringList{};
}

void DesktopEntryTest::an_entry_opens_the_file() {
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, command);
    const std::optional<ProgramCommand> made =
        desktop_entry_command(entry, QStringLiteral("/tmp/a b/JOURNALISATION.TXT"));
    QCOMPARE(made.has_value(), !command.isEmpty());
    // A row without a command ends here, before the empty optional would be dereferenced.
    if (!made) return;
    QCOMPARE(QStringList{made->program} + made->arguments, command);
    // The editor's own status says nothing of the file.
    QVERIFY(!made->exit_status_tells_whether_opened);
}

QTEST_APPLESS_MAIN(DesktopEntryTest)
#include "desktop_entry_test.moc"
