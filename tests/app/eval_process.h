#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

namespace velmora::test_support {

struct EvalRun {
    QProcess::ExitStatus exit_status = QProcess::CrashExit;
    int exit_code = -1;
    QByteArray output;        // standard output as it came
    QStringList lines;        // the same, one entry per line, without its LF or CR LF
    QByteArray error_output;  // standard error
};

// velmora-eval started in `directory` with `arguments`, `input` written to its standard
// input.
inline void start_eval(QProcess& process, const QString& directory, const QStringList& arguments,
                       const QByteArray& input = {}) {
    process.setWorkingDirectory(directory);
    // Made absolute here: under Wine the build's path has no drive letter yet.
    const QString program = QFileInfo(QStringLiteral(VELMORA_EVAL_PATH)).absoluteFilePath();
    // Under Wine on a loaded machine a process was once refused at its start, before the
    // program ran at all; a few more tries tell that apart from a program that cannot start.
    for (int tries = 1;; ++tries) {
        process.start(program, arguments);
        if (process.waitForStarted(30000) || tries == 5) break;
        std::cerr << "velmora-eval did not start (" << process.errorString().toStdString()
                  << "), try " << tries << '\n';
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    process.write(input);
    process.closeWriteChannel();
}

// Waits for a process started by start_eval and collects what it wrote.
inline EvalRun finish_eval(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(30000))
        << "error " << process.error() << ": " << process.errorString().toStdString();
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

// The line of a formula too long to be computed, as velmora-eval prints it.
inline const QString too_long_formula_line = QStringLiteral(
    "Erreur : dépassement de capacité : calcul trop long, la limite de travail d'une "
    "évaluation est atteinte par le remplacement des noms de variables");

// Input for velmora-eval: a first line of `length` characters, then 2+3. With `json`, both
// are requests.
inline QByteArray long_line_then_two_plus_three(qsizetype length, bool json) {
    if (!json) return QByteArray(length, '1') + "\n2+3\n";
    const QByteArray start = "{\"formula\":\"", end = "\"}\n";
    return start + QByteArray(length - start.size() - end.size() + 1, '1') + end + start + "2+3" +
           end;
}

// The bytes of the file `name` in `directory`, or nullopt when it cannot be read.
inline std::optional<QByteArray> file_bytes(const QString& directory, const QString& name) {
    QFile file(QDir(directory).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace velmora::test_support
