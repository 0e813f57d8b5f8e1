#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct EvalRun {
    int exit_code = -1;
    QStringList lines;  // standard output, one entry per line
};

// Runs velmora-eval in `directory` with `arguments`, feeding `input` on standard input.
EvalRun run_eval(const QString& directory, const QStringList& arguments,
                 const QByteArray& input = {}, const QStringList& extra_environment = {}) {
    QProcess process;
    process.setWorkingDirectory(directory);
    QStringList environment = QProcess::systemEnvironment();
    environment += extra_environment;
    process.setEnvironment(environment);
    process.start(QStringLiteral(VELMORA_EVAL_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EvalRun run;
    run.exit_code = process.exitCode();
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    if (run.lines.last().isEmpty()) run.lines.removeLast();
    return run;
}

class VelmoraEval : public ::testing::Test {
  protected:
    QTemporaryDir directory;
    QString path() const { return directory.path(); }
};

TEST_F(VelmoraEval, PrintsOneResultLinePerFormula) {
    const EvalRun run = run_eval(path(), {QStringLiteral("2+3"), QStringLiteral("1234,5")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 5.0"),
                                      QStringLiteral("Résultat : 1 234.5")}));
}

TEST_F(VelmoraEval, DisplayOptionsGiveTheExactWholeNumber) {
    const EvalRun run =
        run_eval(path(), {QStringLiteral("--no-two-decimals"),
                          QStringLiteral("--no-thousand-separator"), QStringLiteral("2**70")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Résultat : 1180591620717411303424")});
}

TEST_F(VelmoraEval, FrenchLocaleChangesNoDigit) {
    const EvalRun run =
        run_eval(path(), {QStringLiteral("1234,5*2"), QStringLiteral("1/3")}, {},
                 {QStringLiteral("LC_ALL=fr_FR.UTF-8"), QStringLiteral("LANG=fr_FR.UTF-8")});
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 2 469.0"),
                                      QStringLiteral("Résultat : 0.33")}));
}

TEST_F(VelmoraEval, ExitStatusTellsFailuresAndUsageErrors) {
    EXPECT_EQ(run_eval(path(), {QStringLiteral("2"), QStringLiteral("1/0")}).exit_code, 1);
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--unknown"), QStringLiteral("2")}).exit_code, 2);
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--json"), QStringLiteral("2")}).exit_code, 2);
    // A formula that merely starts with minus signs is no option.
    EXPECT_EQ(run_eval(path(), {QStringLiteral("--3")}).lines,
              QStringList{QStringLiteral("Résultat : 3.0")});
}

TEST_F(VelmoraEval, ReadsFormulasFromStandardInputWithOneEngineState) {
    const EvalRun run = run_eval(path(), {QStringLiteral("--no-log")}, "1/4\r\n\nx\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Résultat : 0.25"),
                                      QStringLiteral("Formule non renseignée"),
                                      QStringLiteral("Erreur : nom inconnu : x")}));
}

TEST_F(VelmoraEval, LogsUnlessToldNotTo) {
    run_eval(path(), {QStringLiteral("--no-log"), QStringLiteral("1+1")});
    EXPECT_FALSE(QFile::exists(QDir(path()).filePath(QStringLiteral("JOURNALISATION.TXT"))));
    run_eval(path(), {QStringLiteral("1,5*2"), QStringLiteral("2^3")});
    QFile log(QDir(path()).filePath(QStringLiteral("JOURNALISATION.TXT")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("1.5*2 = 3,0\n2^3 = 8\n"));
}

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
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.lines.size(), 6);
    auto response = [&](int i) { return QJsonDocument::fromJson(run.lines[i].toUtf8()).object(); };

    const QJsonObject success = response(0);
    EXPECT_EQ(success[QStringLiteral("line")].toString(), QStringLiteral("Résultat : 5"));
    EXPECT_EQ(success[QStringLiteral("colour")].toString(), QStringLiteral("black"));
    EXPECT_EQ(success[QStringLiteral("copy")].toString(), QStringLiteral("enable"));
    EXPECT_EQ(success[QStringLiteral("memo")].toString(), QStringLiteral("enable"));
    EXPECT_TRUE(success[QStringLiteral("marks")].isNull());
    EXPECT_TRUE(success[QStringLiteral("insert_refresh")].toBool());
    EXPECT_EQ(success[QStringLiteral("result_stored")].toString(), QStringLiteral("5"));
    EXPECT_TRUE(success[QStringLiteral("kind")].isNull());

    EXPECT_TRUE(response(1).contains(QStringLiteral("error")));

    const QJsonObject parenthesis = response(2);
    EXPECT_EQ(parenthesis[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{0, 1}}));
    EXPECT_EQ(parenthesis[QStringLiteral("kind")].toString(), QStringLiteral("brackets"));
    EXPECT_EQ(parenthesis[QStringLiteral("copy")].toString(), QStringLiteral("disable"));
    EXPECT_FALSE(parenthesis[QStringLiteral("insert_refresh")].toBool());

    const QJsonObject division = response(3);
    EXPECT_EQ(division[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{2, 3}}));
    EXPECT_EQ(division[QStringLiteral("kind")].toString(), QStringLiteral("division_by_zero"));
    EXPECT_EQ(division[QStringLiteral("last_valid_result")].toString(), QStringLiteral("5"));

    const QJsonObject unknown = response(4);
    EXPECT_EQ(unknown[QStringLiteral("kind")].toString(), QStringLiteral("unknown_name"));
    EXPECT_EQ(unknown[QStringLiteral("memo")].toString(), QStringLiteral("disable"));
    EXPECT_EQ(unknown[QStringLiteral("colour")].toString(), QStringLiteral("red"));

    EXPECT_TRUE(response(5).contains(QStringLiteral("error")));
}

// Unmatched parentheses that touch are one marked range: a megabyte of ")" answers in a
// short line.
TEST_F(VelmoraEval, JsonMarksTouchingParenthesesAsOneRange) {
    const QByteArray request = "{\"formula\": \"" + QByteArray(1'000'000, ')') + "\"}\n";
    const EvalRun run = run_eval(path(), {QStringLiteral("--json")}, request);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_LT(run.lines[0].size(), 400);
    const QJsonObject response = QJsonDocument::fromJson(run.lines[0].toUtf8()).object();
    EXPECT_EQ(response[QStringLiteral("marks")].toArray(), (QJsonArray{QJsonArray{0, 1'000'000}}));
}

}  // namespace
