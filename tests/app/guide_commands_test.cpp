// The commands the guide's velmora-eval page shows, run as a user would type them, in a
// folder holding the template of VARIABLES.TXT the guide shows (the guide's own tests hold
// that template against the program's): each must print what the guide shows.

#include "tests/app/eval_process.h"
#include "tests/guide/guide_pages.h"
#include "tests/shown.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace velmora::guide {
namespace {

// A command line as the guide writes it: `velmora-eval` and its arguments, each plain or in
// double or single quotes, after an optional `echo '...' |` giving the standard input.
struct Command {
    // The words after the program's name, with their quotes taken off.
    QStringList arguments;
    // Empty when the line has no echo.
    QByteArray input;
};

// Splits at spaces outside quotes. Quoted and plain pieces that touch join into one word, and a
// quote of one kind is plain text inside the other. Gives nullopt when a quote is never closed.
std::optional<QStringList> split_words(QStringView line) {
    QStringList words;
    QString word;
    bool in_word = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = line.indexOf(c, at + 1);
            if (end < 0) return std::nullopt;
            word += line.sliced(at + 1, end - at - 1);
            // The loop's own step then passes the closing quote. For "2+3" with its opening quote
            // at 0, the closing one is at 4, the 3 characters from 1 are taken and reading goes on
            // at 5.
            at = end;
            // Set even when nothing stood between the quotes, so that '' still counts as a word.
            in_word = true;
        } else if (c == u' ') {
            // Several spaces in a row add no empty word.
            if (in_word) words << word;
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // The last word has no space after it to end it.
    if (in_word) words << word;
    return words;
}

// Gives nullopt for what the tests cannot run: an echo without a pipe, an unclosed quote, or a
// program other than velmora-eval.
std::optional<Command> command_of(const QString& line) {
    Command command;
    QString rest = line;
    if (rest.startsWith(u"echo ")) {
        const qsizetype pipe = rest.indexOf(u" | ");
        if (pipe < 0) return std::nullopt;
        const std::optional<QStringList> echoed = split_words(rest.sliced(5, pipe - 5));
        if (!echoed) return std::nullopt;
        // As echo does, the words are joined by one space and a line feed ends them.
        command.input = echoed->join(u' ').toUtf8() + '\n';
        rest = rest.sliced(pipe + 3);
    }
    std::optional<QStringList> words = split_words(rest);
    if (!words || words->isEmpty() || words->front() != u"velmora-eval") return std::nullopt;
    words->removeFirst();
    command.arguments = *words;
    return command;
}

// The template comes from one page and the commands from another. run_eval passes the arguments
// straight to the program, with no shell between, which is why command_of has to undo the quoting
// first.
TEST(GuideCommands, EveryCommandOfTheVelmoraEvalPagePrintsWhatTheGuideShows) {
    const Page definitions = read_page(guide_folder(), u"definitions.html"_s);
    ASSERT_TRUE(definitions.root) << definitions.parse_error.toStdString();
    const Element* template_shown = element_with_id(*definitions.root, u"fichier-modele"_s);
    ASSERT_TRUE(template_shown);
    const Page page = read_page(guide_folder(), u"velmora-eval.html"_s);
    ASSERT_TRUE(page.root) << page.parse_error.toStdString();

    int run = 0;
    for (const Element* example : elements_named(*page.root, u"pre"_s)) {
        // Other preformatted blocks of the page are not commands to run.
        if (!has_class(*example, u"exemple-commande"_s)) continue;
        const std::vector<const Element*> typed = elements_named(*example, u"kbd"_s);
        const std::vector<const Element*> shown = elements_named(*example, u"samp"_s);
        ASSERT_EQ(typed.size(), 1U) << "line " << example->line;
        ASSERT_EQ(shown.size(), 1U) << "line " << example->line;
        const QString line = text_of(*typed.front());
        SCOPED_TRACE(line.toStdString());
        const std::optional<Command> command = command_of(line);
        ASSERT_TRUE(command.has_value());

        // A new folder for each command, so that a log or memory file left by one cannot change
        // what the next prints.
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath(u"VARIABLES.TXT"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((text_of(*template_shown) + u'\n').toUtf8());
        file.close();
        const test_support::EvalRun result =
            test_support::run_eval(folder.path(), command->arguments, command->input);
        // The whole output is compared, line by line: an extra line on either side fails, even an
        // empty one at the end of the shown text.
        EXPECT_EQ(result.lines, text_of(*shown.front()).split(u'\n'));
        ++run;
    }
    // Without this, a page whose examples lost their class would pass with nothing run.
    EXPECT_GT(run, 0);
}

// Checks the splitting by itself, so that a failure of the page's test can be told from a misread
// command.
TEST(GuideCommands, CommandLinesAreSplitAsAShellWould) {
    const std::optional<Command> command =
        command_of(uR"(echo '{"formula": "1/0"}' | velmora-eval --json)"_s);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->input, QByteArray(R"({"formula": "1/0"})"
                                         "\n"));
    EXPECT_EQ(command->arguments, QStringList{u"--json"_s});
    const std::optional<Command> quoted =
        command_of(uR"(velmora-eval --save-to-memory 2 "1234,5*2" "Calcul_TTC[100;TxTVA_TN]")"_s);
    ASSERT_TRUE(quoted.has_value());
    // The quotes are gone, while the semicolon and brackets they protected stay in one word.
    EXPECT_EQ(quoted->arguments, QStringList({u"--save-to-memory"_s, u"2"_s, u"1234,5*2"_s,
                                              u"Calcul_TTC[100;TxTVA_TN]"_s}));
    EXPECT_FALSE(command_of(u"ls -l"_s).has_value());
    EXPECT_FALSE(command_of(uR"(velmora-eval "2+3)"_s).has_value());
}

}  // namespace
}  // namespace velmora::guide
