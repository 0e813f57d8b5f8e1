#include "../app/eval_process.h"
#include "posix_faults.h"
#include "tests/required.h"

#include "app/eval_console.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using velmora::test_support::EvalRun;
using velmora::test_support::file_bytes;
using velmora::test_support::finish_eval;
using velmora::test_support::limit_child_data;
using velmora::test_support::limit_child_file_size;
using velmora::test_support::long_line_then_two_plus_three;
using velmora::test_support::start_eval;
using velmora::test_support::too_long_formula_line;

// velmora-eval run with a file size limit of `bytes` (ulimit -f), the file size signal left
// to its default action.
EvalRun run_eval_with_file_size_limit(const QString& directory, const QStringList& arguments,
                                      rlim_t bytes) {
    QProcess process;
    process.setChildProcessModifier([bytes] { limit_child_file_size(bytes); });
    start_eval(process, directory, arguments);
    return finish_eval(process);
}

// velmora-eval run with its data memory (its heap and other private mappings) limited to
// `bytes`: an allocation past it fails, which ends the program.
EvalRun run_eval_with_memory_limit(const QString& directory, const QStringList& arguments,
                                   const QByteArray& input, rlim_t bytes) {
    QProcess process;
    process.setChildProcessModifier([bytes] { limit_child_data(bytes); });
    start_eval(process, directory, arguments, input);
    return finish_eval(process);
}

// A line twice as long as the longest formula is refused within a memory limit of 150 MB
// (all the program may allocate), as the line is never held whole. Memory limits are POSIX.
TEST(VelmoraEvalPosix, LineTooLongForAFormulaIsRefusedInBoundedMemoryPosix) {
    if (VELMORA_SANITIZED)
        GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory as private data: a "
                        "data limit would stop a sanitized velmora-eval before it starts";
    const auto length = static_cast<qsizetype>(2 * velmora::max_formula_length);
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "one formula per line");
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const EvalRun run = run_eval_with_memory_limit(
            directory.path(), {json ? u"--json"_s : u"--no-log"_s},
            long_line_then_two_plus_three(length, json), 150 * 1024 * 1024);
        ASSERT_EQ(run.exit_status, QProcess::NormalExit) << run.error_output.toStdString();
        ASSERT_EQ(run.lines.size(), 2) << run.error_output.toStdString();
        EXPECT_TRUE(run.lines[0].contains(too_long_formula_line));
        EXPECT_TRUE(run.lines[1].contains(u"Résultat : 5.0"_s));
    }
}

void write_file(const QString& directory, const QString& name, const QByteArray& bytes) {
    QFile file(QDir(directory).filePath(name));
    require(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "writing " + name.toStdString());
}

// Past the file size limit a write fails as on a full disk: the program goes on, says so
// in French, and leaves no half record and no half memory file. The files are long enough
// for the note beside the log to fit under the limit, so the record or the memory file is
// cut short.
TEST(VelmoraEvalPosix, FileSizeLimitFailsLikeAFullDiskPosix) {
    const QByteArray log_before = QByteArray("2+3 = 5\n").repeated(512);
    const QByteArray memory_before = "1\n2\n\n\n\n" + QByteArray(4100, '7') + "\n";
    constexpr rlim_t limit = 4096 + 11 + 5;  // the log takes "1/4 = 0,25\n", nothing more
    const struct {
        QStringList arguments;
        QStringList lines;
        const char* error_output;
        QByteArray log_after;
    } cases[] = {
        {{"1/4", "1.5*2"},
         {"Résultat : 0.25",
          "Erreur : impossible d'écrire dans le journal JOURNALISATION.TXT : fichier trop "
          "volumineux"},
         "",
         log_before + "1/4 = 0,25\n"},
        {{"--no-log", "--save-to-memory", "2", "1/3"},
         {"Résultat : 0.33"},
         "Erreur : impossible d'écrire le fichier MEMOIRE.TXT : fichier trop volumineux\n",
         log_before},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        write_file(directory.path(), QStringLiteral("JOURNALISATION.TXT"), log_before);
        write_file(directory.path(), QStringLiteral("MEMOIRE.TXT"), memory_before);
        const EvalRun run = run_eval_with_file_size_limit(directory.path(), row.arguments, limit);
        ASSERT_EQ(run.exit_status, QProcess::NormalExit);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.lines, row.lines);
        EXPECT_EQ(QString::fromUtf8(run.error_output), QString::fromUtf8(row.error_output));
        EXPECT_EQ(file_bytes(directory.path(), QStringLiteral("JOURNALISATION.TXT")),
                  row.log_after);
        EXPECT_EQ(file_bytes(directory.path(), QStringLiteral("MEMOIRE.TXT")), memory_before);
    }
}

}  // namespace
