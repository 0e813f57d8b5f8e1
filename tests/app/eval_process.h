#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test_support {

struct EvalRun {
    QProcess::ExitStatus exit_status = QProcess::CrashExit;
    int exit_code = -1;
    QByteArray output;        // standard output as it came
    QStringList lines;        // the same, one entry per line, without its LF or CR LF
    QByteArray error_output;  // standard error
};

// velmora-eval started in `directory` with `arguments`, `input` written to its standard
// input; `prepare` (when given) adjusts the process before it starts.
inline void start_eval(QProcess& process, const QString& directory, const QStringList& arguments,
                       const QByteArray& input = {}) {
    process.setWorkingDirectory(directory);
    // Made absolute here: under Wine the build's path has no drive letter yet.
    process.start(QFileInfo(QStringLiteral(VELMORA_EVAL_PATH)).absoluteFilePath(), arguments);
    process.write(input);
    process.closeWriteChannel();
}

// Waits for a process started by start_eval and collects what it wrote.
inline EvalRun finish_eval(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(30000));
    EvalRun run;
    run.exit_status = process.exitStatus();
    run.exit_code = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.lines = QString::fromUtf8(run.output).split(u'\n');
    if (run.lines.last().isEmpty()) run.lines.removeLast();
    for (QString& line : run.lines)
        if (line.endsWith(u'\r')) line.chop(1);
    run.error_output = process.readAllStandardError();
    return run;
}

// Runs velmora-eval in `directory` with `arguments`, feeding `input` on standard input.
inline EvalRun run_eval(const QString& directory, const QStringList& arguments,
                        const QByteArray& input = {}, const QStringList& extra_environment = {}) {
    QProcess process;
    QStringList environment = QProcess::systemEnvironment();
    environment += extra_environment;
    process.setEnvironment(environment);
    start_eval(process, directory, arguments, input);
    return finish_eval(process);
}

// The bytes of the file `name` in `directory`, or nullopt when it cannot be read.
inline std::optional<QByteArray> file_bytes(const QString& directory, const QString& name) {
    QFile file(QDir(directory).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace velmora::test_support
