/*
 * Runs the built velmora-eval as a child process and checks what a user or script can observe: its
 * output, its exit status and the files it leaves. Formulas reach it as arguments, as lines of
 * standard input or as JSON requests. The fixture's temporary folder is the working directory,
 * where the definitions, memory and log files are looked for. Most tests use run_eval, which waits
 * for the end; those about two programs at once call start_eval for both before finish_eval for
 * either.
 */
#include "app/eval_console.h"
#include "eval_process.h"
#include "tests/platform_expectations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using velmora::test_support::EvalRun;
using velmora::test_support::file_bytes;
using velmora::test_support::finish_eval;
using velmora::test_support::long_line_then_two_plus_three;
using velmora::test_support::run_eval;
using velmora::test_support::start_eval;
using velmora::test_support::too_long_formula_line;

// GoogleTest makes a new fixture object for each test, so each starts in an empty folder that is
// removed afterwards. Several runs inside one test share the folder and see the files of the runs
// before.
class VelmoraEval : public ::testing::Test {
  protected:
    // Must outlive the processes started in it; as a member it lasts until the test body has
    // ended.
    QTemporaryDir directory;
    QString path() const { return directory.path(); }
};

// A decimal comma is accepted on input, while the result is shown with a point and grouped
// thousands: 1234,5 gives 1 234.5. The lines have lost any carriage return, so only the raw output
// can show which line ends were written.
TEST_F(VelmoraEval, PrintsOneResultLinePerFormula) {
    const EvalRun run = run_eval(path(), {QStringLiteral("2+3"), QStringLiteral("1234,5")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 5.0"),
                                      QStringLiteral("Résultat : 1 234.5")}));
    // A pipe gets UTF-8, with Windows' line ends on Windows.
    EXPECT_EQ(run.output, on_this_platform<QByteArray>("R\xC3\xA9sultat : 5.0\r\n"
                                                       "R\xC3\xA9sultat : 1 234.5\r\n",
                                                       "R\xC3\xA9sultat : 5.0\n"
                                                       "R\xC3\xA9sultat : 1 234.5\n"));
}

// The formula is meant to fail: the error line quotes the letter, which shows whether it came
// through the command line and back out unchanged.
TEST_F(VelmoraEval, FormulaArgumentsKeepEveryCharacter) {
    // Greek letters are outside Windows' Western European code page.
    const EvalRun run = run_eval(path(), {QStringLiteral("--no-log"), QStringLiteral("2*Ω")});
    EXPECT_EQ(run.exit_code, 1);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(run.lines[0].contains(QStringLiteral("Ω"))) << run.lines[0].toStdString();
}

// The accented folder is used both for reading the definitions and for writing the log, so both
// paths are covered by one run.
TEST_F(VelmoraEval, WorksInAFolderWithAccents) {
    ASSERT_TRUE(QDir(path()).mkpath(QStringLiteral("Élodie/Calculs")));
    const QString folder = QDir(path()).filePath(QStringLiteral("Élodie/Calculs"));
    QFile definitions(QDir(folder).filePath(QStringLiteral("VARIABLES.TXT")));
    ASSERT_TRUE(definitions.open(QIODevice::WriteOnly));
    // The carriage return must not become part of the value: 20% is read as 0.2, and 100*(1+0.2)
    // gives 120.
    definitions.write("Taux=20%\r\n");
    definitions.close();
    const EvalRun run = run_eval(folder, {QStringLiteral("100*(1+Taux)")});
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Résultat : 120.0")});
    QFile log(QDir(folder).filePath(QStringLiteral("JOURNALISATION.TXT")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log writes the value with a decimal comma, unlike the result line, which has 120.0.
    EXPECT_EQ(log.readAll(), as_written("100*(1+Taux) = 120,0\n"));
}

// 2**70 has 22 digits and does not fit in a 64-bit integer, so a result cut to machine size or
// rounded for display would show here.
TEST_F(VelmoraEval, DisplayOptionsGiveTheExactWholeNumber) {
    const EvalRun run =
        run_eval(path(), {QStringLiteral("--no-two-decimals"),
                          QStringLiteral("--no-thousand-separator"), QStringLiteral("2**70")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Résultat : 1180591620717411303424")});
}

// French conventions use a decimal comma and another grouping, so output that followed the
// process's locale would differ. The variables are added to the child's environment only, and the
// tests' own locale stays as it was.
TEST_F(VelmoraEval, FrenchLocaleChangesNoDigit) {
    const EvalRun run =
        run_eval(path(), {QStringLiteral("1234,5*2"), QStringLiteral("1/3")}, {},
                 {QStringLiteral("LC_ALL=fr_FR.UTF-8"), QStringLiteral("LANG=fr_FR.UTF-8")});
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 2 469.0"),
                                      QStringLiteral("Résultat : 0.33")}));
}

// Status 1 means that at least one formula failed, even if others succeeded; 2 means that the
// command line itself was refused, here for an unknown option or for a formula given along with
// --json. In --3 the two signs cancel, giving 3.
TEST_F(VelmoraEval, ExitStatusTellsFailuresAndUsageErrors) {
    EXPECT_EQ(run_eval(path(), {QStringLiteral("2"), QStringLiteral("1/0")}).exit_code, 1);
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--unknown"), QStringLiteral("2")}).exit_code, 2);
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--json"), QStringLiteral("2")}).exit_code, 2);
    // A formula that merely starts with minus signs is no option.
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--3")}).lines,
              QStringList{QStringLiteral("Résultat : 3.0")});
}

// The option stands alone: with a formula beside it, the command line is refused.
TEST_F(VelmoraEval, VersionIsTheOneTheWindowShows) {
    const EvalRun run = run_eval(path(), {QStringLiteral("--version")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("velmora-eval v1.1beta du 26/10/2024")});
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--version"), QStringLiteral("2")}).exit_code, 2);
}

// The guide named is the one installed beside the program: in a build, the copy of the build.
TEST_F(VelmoraEval, HelpNamesTheInstalledGuide) {
    const EvalRun run = run_eval(path(), {QStringLiteral("--help")});
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.front().startsWith(QStringLiteral("Usage : velmora-eval")));
    // The guide's path is expected on the last line of the help.
    const QString guide_line = run.lines.back();
    const QString prefix = QStringLiteral("Guide de Velmora : ");
    ASSERT_TRUE(guide_line.startsWith(prefix)) << guide_line.toStdString();
    // The path is printed with the platform's separators, and QFileInfo is given Qt's.
    const QString guide = QDir::fromNativeSeparators(guide_line.sliced(prefix.size()));
    // Canonical paths are compared, so that links or relative steps in either path make no
    // difference.
    EXPECT_EQ(QFileInfo(guide).canonicalFilePath(),
              QFileInfo(QFileInfo(QStringLiteral(VELMORA_EVAL_PATH)).absolutePath() +
                        QStringLiteral("/guide/index.html"))
                  .canonicalFilePath());
    // canonicalFilePath is empty for a file that does not exist, so two missing guides would have
    // compared equal above.
    EXPECT_FALSE(QFileInfo(guide).canonicalFilePath().isEmpty()) << guide.toStdString();
}

// With no formula argument the lines of standard input are the formulas. A carriage return before
// the line feed is not part of the formula, an empty line gets its own answer instead of being
// skipped, and one failing line is enough for status 1.
TEST_F(VelmoraEval, ReadsFormulasFromStandardInputWithOneEngineState) {
    const EvalRun run = run_eval(path(), {QStringLiteral("--no-log")}, "1/4\r\n\nx\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 0.25"),
                                      QStringLiteral("Formule non renseignée"),
                                      QStringLiteral("Erreur : nom inconnu : x")}));
}

// The first run must not create the log at all, not even empty. In the second, the typed comma is
// logged as a point and the value with a comma, so 1,5*2 becomes 1.5*2 = 3,0, while a whole result
// such as 8 gets no decimals.
TEST_F(VelmoraEval, LogsUnlessToldNotTo) {
    run_eval(path(), {QStringLiteral("--no-log"), QStringLiteral("1+1")});
    EXPECT_FALSE(QFile::exists(QDir(path()).filePath(QStringLiteral("JOURNALISATION.TXT"))));
    run_eval(path(), {QStringLiteral("1,5*2"), QStringLiteral("2^3")});
    QFile log(QDir(path()).filePath(QStringLiteral("JOURNALISATION.TXT")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), as_written("1.5*2 = 3,0\n2^3 = 8\n"));
}

// One process answers all six requests, so their order matters: the 5 of the first is the last
// valid result that the later failures report.
TEST_F(VelmoraEval, JsonAnswersEachLineAndKeepsTheEngineState) {
    const QByteArray requests =
        "{\"formula\": \"2+3\", \"two_decimals\": false, \"thousand_separator\": false, "
        "\"logging\": false}\n"
        "not json\n"
        "{\"formula\": \"(1+2\", \"logging\": false}\n"
        "{\"formula\": \"1/0\", \"logging\": false}\n"
        "{\"formula\": \"x\", \"logging\": false}\n"
        "{\"formula\": 3}\n";
    const EvalRun run = run_eval(path(), {QStringLiteral("--json")}, requests);
    // Failed formulas and unreadable requests are told in their answers, not by the exit status as
    // in the other modes.
    EXPECT_EQ(run.exit_code, 0);
    // Stops here on a missing answer, since the lines are then taken by index.
    ASSERT_EQ(run.lines.size(), 6);
    auto response = [&](int i) { return QJsonDocument::fromJson(run.lines[i].toUtf8()).object(); };

    const QJsonObject success = response(0);
    EXPECT_EQ(success[QStringLiteral("line")].toString(), QStringLiteral("Résultat : 5"));
    EXPECT_EQ(success[QStringLiteral("colour")].toString(), QStringLiteral("black"));
    EXPECT_EQ(success[QStringLiteral("copy")].toString(), QStringLiteral("enable"));
    EXPECT_EQ(success[QStringLiteral("memo")].toString(), QStringLiteral("enable"));
    // isNull is false for a name the object lacks, so this also requires the name to be present.
    EXPECT_TRUE(success[QStringLiteral("marks")].isNull());
    EXPECT_TRUE(success[QStringLiteral("insert_refresh")].toBool());
    EXPECT_EQ(success[QStringLiteral("result_stored")].toString(), QStringLiteral("5"));
    EXPECT_TRUE(success[QStringLiteral("kind")].isNull());

    EXPECT_TRUE(response(1).contains(QStringLiteral("error")));

    const QJsonObject parenthesis = response(2);
    // A mark is a start and an end just past it, counted in the formula: the parenthesis at index
    // 0 gives [0,1], and below, the divisor of 1/0 at index 2 gives [2,3].
    EXPECT_EQ(parenthesis[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{0, 1}}));
    EXPECT_EQ(parenthesis[QStringLiteral("kind")].toString(), QStringLiteral("brackets"));
    EXPECT_EQ(parenthesis[QStringLiteral("copy")].toString(), QStringLiteral("disable"));
    EXPECT_FALSE(parenthesis[QStringLiteral("insert_refresh")].toBool());

    const QJsonObject division = response(3);
    EXPECT_EQ(division[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{2, 3}}));
    EXPECT_EQ(division[QStringLiteral("kind")].toString(), QStringLiteral("division_by_zero"));
    // A failure leaves the former result in place.
    EXPECT_EQ(division[QStringLiteral("last_valid_result")].toString(), QStringLiteral("5"));

    const QJsonObject unknown = response(4);
    EXPECT_EQ(unknown[QStringLiteral("kind")].toString(), QStringLiteral("unknown_name"));
    EXPECT_EQ(unknown[QStringLiteral("memo")].toString(), QStringLiteral("disable"));
    EXPECT_EQ(unknown[QStringLiteral("colour")].toString(), QStringLiteral("red"));

    EXPECT_TRUE(response(5).contains(QStringLiteral("error")));
}

// The answers as scripts read them, byte for byte: names sorted, no blanks, UTF-8, escapes
// only where JSON needs them; the engine state carried from one request to the next.
TEST_F(VelmoraEval, JsonAnswersAreWrittenOutExactly) {
    // The rows are sent to one process in this order, and the 5 in later answers comes from the
    // first row. Turning off two_decimals alone still shows 5.0; the 5 of the test before needs
    // thousand_separator off as well. In (1+(2 the open parentheses stand at 0 and 3, hence the
    // marks [0,1] and [3,4]. A request that cannot be used gets an object with an error only.
    const struct {
        QByteArray request;
        QByteArray answer;
    } cases[] = {
        {R"({"formula":"2+3","two_decimals":false})",
         R"({"colour":"black","copy":"enable","insert_refresh":true,"kind":null,)"
         R"("last_valid_result":"5","line":"Résultat : 5.0","marks":null,"memo":"enable",)"
         R"("result_stored":"5"})"},
        {R"({"formula":"(1+(2","logging":false})",
         R"({"colour":"red","copy":"disable","insert_refresh":false,"kind":"brackets",)"
         R"("last_valid_result":"5","line":"Erreur : Problème de parenthèses ou syntaxe",)"
         R"("marks":[[0,1],[3,4]],"memo":"leave","result_stored":"5"})"},
        {R"({"formula":"x\"\\\t","logging":false})",
         R"({"colour":"red","copy":"leave","insert_refresh":true,"kind":"syntax",)"
         R"("last_valid_result":"5","line":"Erreur : syntaxe invalide : « \" » inattendu à )"
         R"(la position 1","marks":null,"memo":"disable","result_stored":"5"})"},
        {R"({"formula":"😀","logging":false})",
         R"({"colour":"red","copy":"leave","insert_refresh":true,"kind":"syntax",)"
         R"("last_valid_result":"5","line":"Erreur : syntaxe invalide : « 😀 » inattendu à )"
         R"(la position 0","marks":null,"memo":"disable","result_stored":"5"})"},
        {"not json", R"({"error":"requête JSON invalide : un objet est attendu"})"},
        {R"({"formula":3})", R"({"error":"requête invalide : « formula » doit être un texte"})"},
        {R"({"formula":"1","logging":"no"})",
         R"({"error":"requête invalide : « two_decimals », « thousand_separator » et )"
         R"(« logging » doivent être des booléens"})"},
    };
    QByteArray requests;
    for (const auto& row : cases) requests += row.request + '\n';
    const EvalRun run = run_eval(path(), {u"--json"_s}, requests);
    // Guards the indexing below: fewer answers than rows would read past the end.
    ASSERT_EQ(run.lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].request.toStdString());
        EXPECT_EQ(run.lines[i].toStdString(), cases[i].answer.toStdString());
    }
}

// Unmatched parentheses that touch are one marked range: a megabyte of ")" answers in a
// short line.
TEST_F(VelmoraEval, JsonMarksTouchingParenthesesAsOneRange) {
    // Written one mark for each parenthesis, the answer would hold a million pairs.
    const QByteArray request = "{\"formula\": \"" + QByteArray(1'000'000, ')') + "\"}\n";
    const EvalRun run = run_eval(path(), {QStringLiteral("--json")}, request);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_LT(run.lines[0].size(), 400);
    const QJsonObject response = QJsonDocument::fromJson(run.lines[0].toUtf8()).object();
    // The end is the formula's length: positions count from the formula's first character, not
    // from the start of the request.
    EXPECT_EQ(response[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{0, 1'000'000}}));
}

// A line longer than the longest formula (a request longer than that and its envelope) is
// refused as such a formula is, without being kept, and the next line is read as usual.
TEST_F(VelmoraEval, LineTooLongForAFormulaIsRefusedAndTheNextOneRead) {
    // The bounds are the program's own constants, so the test follows them if they change. Each
    // first line is one character over its bound, its line end not counted.
    const auto formula_bound = static_cast<qsizetype>(velmora::max_formula_length);
    const auto request_bound = static_cast<qsizetype>(velmora::max_json_request_length);

    const EvalRun plain =
        run_eval(path(), {u"--no-log"_s}, long_line_then_two_plus_three(formula_bound + 1, false));
    // The refused line counts as a failed formula, although the next one succeeds.
    EXPECT_EQ(plain.exit_code, 1);
    EXPECT_EQ(plain.lines, (QStringList{too_long_formula_line, u"Résultat : 5.0"_s}));

    const EvalRun json =
        run_eval(path(), {u"--json"_s}, long_line_then_two_plus_three(request_bound + 1, true));
    ASSERT_EQ(json.lines.size(), 2);
    // The refusal has the shape of a failed evaluation, with line, kind and memo, not that of an
    // unreadable request.
    const QJsonObject refused = QJsonDocument::fromJson(json.lines[0].toUtf8()).object();
    EXPECT_EQ(refused[u"line"_s].toString(), too_long_formula_line);
    EXPECT_EQ(refused[u"kind"_s].toString(), u"overflow"_s);
    EXPECT_EQ(refused[u"memo"_s].toString(), u"disable"_s);
    EXPECT_TRUE(refused[u"insert_refresh"_s].toBool());
    EXPECT_EQ(QJsonDocument::fromJson(json.lines[1].toUtf8())[u"line"_s].toString(),
              u"Résultat : 5.0"_s);
}

// Line N of the file holds slot N. Saving leaves the other lines as they were, those after the
// fifth included, and fills a shorter file up to five lines.
const QString memory_file = QStringLiteral("MEMOIRE.TXT");
const QString log_file = QStringLiteral("JOURNALISATION.TXT");

// The third row starts from a file whose only line has no line end, which must be completed before
// slot 2 is added. In the last row, -- ends the options, so that -2 is read as a formula.
TEST_F(VelmoraEval, SavesEachResultIntoTheMemorySlotAsTheWindowDoes) {
    const struct {
        QStringList arguments;
        const char* memory_before;  // nullptr: no file, created as at the window's start-up
        int exit_code;
        const char* memory_after;
    } cases[] = {
        {{"--save-to-memory", "3", "120,0"}, nullptr, 0, "\n\n120.0\n\n\n"},
        {{"--save-to-memory", "1", "5"}, "0.3333333333333333\n\n\n\n7\n", 0, "5\n\n\n\n7\n"},
        {{"--save-to-memory", "2", "2"}, "12", 0, "12\n2\n\n\n\n"},
        // The saved text is the full canonical one, not the display text; a failure saves
        // nothing and leaves the former result in the slot.
        {{"--save-to-memory", "5", "1/3", "1/0", "x"}, "", 1, "\n\n\n\n0.3333333333333333\n"},
        {{"--save-to-memory", "4", "--no-log", "--", "-2"},
         "1\n2\n3\n4\n5\n6\n",
         0,
         "1\n2\n3\n-2\n5\n6\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        // The rows share one folder, so the file of the row before has to go first.
        QFile::remove(QDir(path()).filePath(memory_file));
        // An empty text is not the same case as nullptr: it makes a file of no bytes.
        if (row.memory_before) {
            QFile file(QDir(path()).filePath(memory_file));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, before the program starts.
            file.write(row.memory_before);
        }
        const EvalRun run = run_eval(path(), row.arguments);
        EXPECT_EQ(run.exit_code, row.exit_code);
        EXPECT_EQ(run.error_output, QByteArray());
        EXPECT_EQ(file_bytes(path(), memory_file), as_written(row.memory_after));
    }
}

// The slot 12 would pass if only its first digit were read, and the empty one if it counted as not
// given. The refused text is met by a usage message on standard error.
TEST_F(VelmoraEval, MemorySlotMustBeOneToFive) {
    for (const char* slot : {"0", "6", "x", "12", ""}) {
        SCOPED_TRACE(slot);
        const EvalRun run = run_eval(path(), {QStringLiteral("--save-to-memory"),
                                              QString::fromLatin1(slot), QStringLiteral("2")});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(run.error_output.contains("--save-to-memory N"));
    }
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--save-to-memory")}).exit_code, 2);
    // Saving to a slot is refused together with --json.
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--json"), QStringLiteral("--save-to-memory"),
                                QStringLiteral("1")})
                  .exit_code,
              2);
    // A successful save would have created the file, so its absence shows that the refusals came
    // before any write.
    EXPECT_FALSE(QFile::exists(QDir(path()).filePath(memory_file)));
}

// Two programs saving different slots of one folder at the same moment: each reads the
// file, changes its line and writes it back, so without a lock one save is often lost.
TEST_F(VelmoraEval, TwoProgramsSavingAtOnceLoseNoSave) {
    // Whether the two programs really overlap depends on timing, so one round could pass by luck.
    constexpr int trials = 20;
    for (int trial = 1; trial <= trials; ++trial) {
        SCOPED_TRACE(trial);
        {
            // The inner block closes the file before the programs start, so that the test itself
            // does not hold it open.
            QFile file(QDir(path()).filePath(memory_file));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("\n\n\n\n\n");
        }
        const QString first = QString::number(trial);
        // The two values differ from each other and from those of other rounds: round 3 saves 3
        // and 1003, so a wrong file tells which save is missing.
        const QString second = QString::number(1000 + trial);
        QProcess one;
        QProcess two;
        start_eval(one, path(),
                   {QStringLiteral("--no-log"), QStringLiteral("--save-to-memory"),
                    QStringLiteral("1"), first});
        start_eval(two, path(),
                   {QStringLiteral("--no-log"), QStringLiteral("--save-to-memory"),
                    QStringLiteral("2"), second});
        // Both are already running here; waiting for one does not hold up the other.
        for (QProcess* process : {&one, &two}) {
            const EvalRun run = finish_eval(*process);
            EXPECT_EQ(run.exit_code, 0) << (run.output + run.error_output).toStdString();
        }
        // Five lines in all: the two saved values and the three slots left empty.
        const QByteArray expected = as_written((first + u'\n' + second + u"\n\n\n\n"_s).toUtf8());
        ASSERT_EQ(file_bytes(path(), memory_file), expected);
    }
}

// Two programs logging into one folder at once: every record stays whole, and each
// program's records keep their order.
TEST_F(VelmoraEval, TwoProgramsLoggingAtOnceKeepWholeRecordsInOrder) {
    // Every product is a whole number, logged without decimals, so the expected records can be
    // built from i alone.
    constexpr int records = 150;
    QByteArray input_one;
    QByteArray input_two;
    QStringList expected_one;
    QStringList expected_two;
    for (int i = 1; i <= records; ++i) {
        const QString number = QString::number(i);
        input_one += (number + u"*1\n"_s).toUtf8();
        expected_one += number + u"*1 = "_s + number;
        input_two += (number + u"*1000\n"_s).toUtf8();
        expected_two += number + u"*1000 = "_s + QString::number(i * 1000);
    }
    QProcess one;
    QProcess two;
    start_eval(one, path(), {}, input_one);
    start_eval(two, path(), {}, input_two);
    EXPECT_EQ(finish_eval(one).exit_code, 0);
    EXPECT_EQ(finish_eval(two).exit_code, 0);

    const std::optional<QByteArray> log = file_bytes(path(), log_file);
    ASSERT_TRUE(log.has_value());
    const QByteArray line_end = as_written("\n");
    // The last record has to be complete too. Its line end is then cut off before splitting, which
    // would otherwise give an empty last record.
    ASSERT_TRUE(log->endsWith(line_end));
    QStringList logged_one;
    QStringList logged_two;
    for (const QString& record :
         QString::fromUtf8(log->chopped(line_end.size())).split(QString::fromLatin1(line_end))) {
        // Tells the writers apart by the whole ending: 7*1 = 7 ends with *1 = 7 and belongs to the
        // first, 7*1000 = 7000 does not. A torn or mixed record lands in one of the lists and
        // makes it differ from what is expected.
        if (record.endsWith(u"*1 = "_s + record.section(u'*', 0, 0)))
            logged_one += record;
        else
            logged_two += record;
    }
    // The lists are compared in order, so a lost, repeated or displaced record fails, while how
    // the two programs' records alternate is left free.
    EXPECT_EQ(logged_one, expected_one);
    EXPECT_EQ(logged_two, expected_two);
}

}  // namespace
