// Every formula the guide shows with its result, evaluated by the program's pipeline with the
// definitions the guide gives, so that the guide cannot drift from the program.
//
// An example is an element of class "exemple": its <kbd> is the formula typed (or, in a table
// whose cells each show one display form, the row's <kbd>), its <samp> the result line shown.
// The nearest data-options ("sans-deux-decimales", "sans-separateur") sets the display
// options, which are otherwise those of the start, both ticked; the nearest data-definitions
// names the <pre> of the page that is VARIABLES.TXT, or "aucune" for a folder without one,
// which is otherwise the template the program writes; data-memoires gives the lines of
// MEMOIRE.TXT, separated by ";". An example whose <samp> is a reading ("Lecture : …",
// "Aucune lecture : …") shows what Ctrl+L shows after the formula is evaluated.
//
// A paste is an element of class "collage": its <kbd> is the text pasted into the formula
// box, its <code> what goes in.

#include "engine/pasted_text.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/memory_file.h"
#include "files/working_files_in.h"
#include "tests/guide/guide_pages.h"
#include "tests/shown.h"
#include "window/window_texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velmora::guide {
namespace {

struct Example {
    QString place;  // page and line, for the reader of a failure
    QString formula;
    QString result_line;
    DisplaySettings display;
    std::optional<QString> definitions;  // nullopt: the program's template
    std::optional<QString> memories;
};

struct Paste {
    QString place;
    QString pasted;
    QString goes_in;
};

struct GuideExamples {
    std::vector<Example> examples;
    std::vector<Paste> pastes;
    QStringList problems;  // examples the test cannot read, results outside any example
};

QString place_of(const Page& page, const Element& element) {
    return QStringLiteral("%1, ligne %2").arg(page.name).arg(element.line);
}

const Element* only(const std::vector<const Element*>& elements) {
    return elements.size() == 1 ? elements.front() : nullptr;
}

void read_example(const Page& page, const Element& element, GuideExamples& read) {
    const QString place = place_of(page, element);
    const Element* formula = only(elements_named(element, QStringLiteral("kbd")));
    if (!formula && element.name != u"tr")
        if (const Element* row = nearest_named(&element, QStringLiteral("tr"))) {
            const std::vector<const Element*> in_row = elements_named(*row, QStringLiteral("kbd"));
            if (!in_row.empty()) formula = in_row.front();
        }
    const Element* result = only(elements_named(element, QStringLiteral("samp")));
    if (!formula || !result) {
        read.problems << place + QStringLiteral(
                                     " : un exemple a une formule <kbd> et un résultat <samp>");
        return;
    }
    Example example{place, text_of(*formula), text_of(*result), {true, true}, {}, {}};
    if (const Element* with = nearest_with_attribute(&element, QStringLiteral("data-options"))) {
        for (const QString& option :
             attribute(*with, QStringLiteral("data-options")).split(u' ', Qt::SkipEmptyParts)) {
            if (option == u"sans-deux-decimales")
                example.display.use_two_decimals = false;
            else if (option == u"sans-separateur")
                example.display.use_thousand_separator = false;
            else
                read.problems << place + QStringLiteral(" : option inconnue ") + option;
        }
    }
    if (const Element* with =
            nearest_with_attribute(&element, QStringLiteral("data-definitions"))) {
        const QString name = attribute(*with, QStringLiteral("data-definitions"));
        if (name != u"aucune") {
            const Element* file = element_with_id(*page.root, name);
            if (!file) {
                read.problems << place + QStringLiteral(" : pas de définitions « %1 »").arg(name);
                return;
            }
            example.definitions = text_of(*file) + u'\n';
        } else {
            example.definitions = QString();
        }
    }
    if (const Element* with = nearest_with_attribute(&element, QStringLiteral("data-memoires")))
        example.memories =
            attribute(*with, QStringLiteral("data-memoires")).replace(u';', u'\n') + u'\n';
    read.examples.push_back(std::move(example));
}

void read_paste(const Page& page, const Element& element, GuideExamples& read) {
    const Element* pasted = only(elements_named(element, QStringLiteral("kbd")));
    const Element* goes_in = only(elements_named(element, QStringLiteral("code")));
    if (!pasted || !goes_in) {
        read.problems << place_of(page, element) +
                             QStringLiteral(
                                 " : un collage a un texte collé <kbd> et un texte "
                                 "entré <code>");
        return;
    }
    read.pastes.push_back({place_of(page, element), text_of(*pasted), text_of(*goes_in)});
}

bool shows_a_reading(const QString& text) {
    return text.startsWith(u"Lecture : ") || text.startsWith(u"Aucune lecture : ");
}

bool shows_a_result_line(const QString& text) {
    return text.startsWith(u"Résultat : ") || text.startsWith(u"Erreur : ") ||
           text == u"Formule non renseignée" || shows_a_reading(text);
}

GuideExamples read_examples(const std::vector<Page>& pages) {
    GuideExamples read;
    for (const Page& page : pages) {
        if (!page.root) {
            read.problems << page.parse_error;
            continue;
        }
        for_each_element(*page.root, [&](const Element& element) {
            if (has_class(element, QStringLiteral("exemple"))) read_example(page, element, read);
            if (has_class(element, QStringLiteral("collage"))) read_paste(page, element, read);
            // A result line shown anywhere else would be a result no test checks; the table of
            // messages shows their texts with placeholders, and velmora-eval's examples are
            // checked by running it.
            if (element.name != u"samp" || has_class(element, QStringLiteral("message")) ||
                has_class(element, QStringLiteral("message-lecture")))
                return;
            const bool checked = [&] {
                for (const Element* at = &element; at; at = at->parent)
                    if (has_class(*at, QStringLiteral("exemple")) ||
                        has_class(*at, QStringLiteral("exemple-commande")))
                        return true;
                return false;
            }();
            if (!checked && shows_a_result_line(text_of(element)))
                read.problems << place_of(page, element) +
                                     QStringLiteral(" : résultat hors exemple");
        });
    }
    return read;
}

void write_file(const QDir& folder, const QString& name, const QString& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The result line of `example` in a folder of its own, as a fresh window would show it, or
// what Ctrl+L then shows when the example shows a reading.
QString result_line_of(const Example& example) {
    QTemporaryDir folder;
    const QDir directory(folder.path());
    if (!example.definitions)
        EXPECT_TRUE(write_definitions_template(directory).has_value());
    else if (!example.definitions->isEmpty())
        write_file(directory, definitions_file_name, *example.definitions);
    if (example.memories) write_file(directory, memory_file_name, *example.memories);
    EngineState state;
    const EvaluationOptions options{.display = example.display, .logging = false};
    const QString result_line =
        evaluate_expression(example.formula, options, state, working_files_in(directory))
            .result_line;
    if (!shows_a_reading(example.result_line)) return result_line;
    return state.working_text ? window_texts::reading(*state.working_text)
                              : window_texts::reading_stopped_early;
}

TEST(GuideExamples, EveryFormulaShownWithItsResultGivesThatResult) {
    const GuideExamples read = read_examples(read_guide());
    EXPECT_EQ(read.problems, QStringList());
    ASSERT_FALSE(read.examples.empty());
    for (const Example& example : read.examples) {
        SCOPED_TRACE((example.place + QStringLiteral(" : ") + example.formula).toStdString());
        EXPECT_EQ(result_line_of(example), example.result_line);
    }
}

TEST(GuideExamples, EveryPasteShownGoesInAsShown) {
    const GuideExamples read = read_examples(read_guide());
    ASSERT_FALSE(read.pastes.empty());
    for (const Paste& paste : read.pastes) {
        SCOPED_TRACE((paste.place + QStringLiteral(" : ") + paste.pasted).toStdString());
        EXPECT_EQ(read_pasted_text(paste.pasted), paste.goes_in);
    }
}

TEST(GuideExamples, TheTemplateShownIsTheOneTheEditButtonWrites) {
    const Page page = read_page(guide_folder(), QStringLiteral("definitions.html"));
    ASSERT_TRUE(page.root) << page.parse_error.toStdString();
    const Element* shown = element_with_id(*page.root, QStringLiteral("fichier-modele"));
    ASSERT_TRUE(shown);
    QTemporaryDir folder;
    ASSERT_TRUE(write_definitions_template(QDir(folder.path())).has_value());
    QFile written(QDir(folder.path()).filePath(definitions_file_name));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(text_of(*shown) + u'\n', QString::fromUtf8(written.readAll()).remove(u'\r'));
}

// What makes an example and a paste, on a small page: each fault of the markup is told, and a
// result shown outside an example is one.
TEST(GuideExamples, ExamplesAreReadWithTheirOptionsDefinitionsAndMemories) {
    std::vector<Page> pages;
    pages.push_back(parse_page(QStringLiteral("essai.html"), R"(<html lang="fr"><body>
<pre id="def">Taux=5%</pre>
<span class="exemple" data-memoires=";7"><kbd>RM2</kbd> <samp>Résultat : 7.0</samp></span>
<table data-definitions="def"><tr><th scope="row"><kbd>Taux</kbd></th>
<td class="exemple" data-options="sans-deux-decimales sans-separateur"><samp>Résultat : 0.05</samp></td></tr></table>
<span class="exemple" data-definitions="aucune"><kbd>1</kbd></span>
<span class="exemple" data-options="rouge"><kbd>1</kbd><samp>Résultat : 1.0</samp></span>
<p><samp>Erreur : hors exemple</samp></p>
<span class="exemple"><kbd>100+20%</kbd> <samp>Lecture : 100+0.2</samp></span>
<span class="exemple"><kbd>(1</kbd> <samp>Aucune lecture : l'évaluation s'est arrêtée avant le calcul.</samp></span>
<p class="collage"><kbd>1 234,5 €</kbd> <code>1234,5</code></p> <p class="collage"><kbd>2 3</kbd></p>
</body></html>)"));
    const GuideExamples read = read_examples(pages);
    EXPECT_EQ(read.problems,
              QStringList(
                  {u"essai.html, ligne 6 : un exemple a une formule <kbd> et un résultat <samp>"_s,
                   u"essai.html, ligne 7 : option inconnue rouge"_s,
                   u"essai.html, ligne 8 : résultat hors exemple"_s,
                   u"essai.html, ligne 11 : un collage a un texte collé <kbd> et un texte "
                   u"entré <code>"_s}));
    ASSERT_EQ(read.examples.size(), 5U);
    EXPECT_EQ(read.examples[0].memories, u"\n7\n"_s);
    EXPECT_EQ(result_line_of(read.examples[0]), u"Résultat : 7.0"_s);
    EXPECT_EQ(read.examples[1].formula, u"Taux"_s);
    EXPECT_EQ(read.examples[1].definitions, u"Taux=5%\n"_s);
    EXPECT_EQ(result_line_of(read.examples[1]), u"Résultat : 0.05"_s);
    EXPECT_EQ(result_line_of(read.examples[2]), u"Résultat : 1.0"_s);
    EXPECT_EQ(result_line_of(read.examples[3]), u"Lecture : 100+0.2"_s);
    EXPECT_EQ(result_line_of(read.examples[4]),
              u"Aucune lecture : l'évaluation s'est arrêtée avant le calcul."_s);
    ASSERT_EQ(read.pastes.size(), 1U);
    EXPECT_EQ(read.pastes[0].pasted, u"1 234,5 €"_s);
    EXPECT_EQ(read.pastes[0].goes_in, u"1234,5"_s);
}

}  // namespace
}  // namespace velmora::guide
