// Takes the lock guarding one working file of the current folder, as a change of that file
// does, says "held" on its output and keeps the lock until it is killed. Used by the tests
// to stage another program holding a lock, and dying with it.
//   lock_holder MEMOIRE.TXT
#include "files/log_file.h"
#include "files/working_file_lock.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QDir folder = QDir::current();
    QFile file(folder.filePath(name));
    // The log is locked through itself, every other working file as its changes lock it.
    bool held = false;
    if (name == velmora::log_file_name)
        held = file.open(QIODevice::ReadWrite) && velmora::lock_open_file(file);
    else
        held = velmora::take_working_file_lock(folder, name, file) == velmora::LockTaking::taken;
    if (!held || !file.isOpen()) return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
