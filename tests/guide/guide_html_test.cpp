// The guide's HTML as a screen reader and a browser need it: French, headings in order,
// tables with header cells, images with a text alternative, and no link into nothing.

#include "tests/guide/guide_pages.h"
#include "tests/shown.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace velmora::guide {
namespace {

QString where(const Page& page, const Element& element) {
    return QStringLiteral("%1, ligne %2").arg(page.name).arg(element.line);
}

// True for h1 to h6 in lower case. The size is tested first, so that both characters exist when
// they are read; hr has the right size but fails on its second character.
bool is_heading(const Element& element) {
    return element.name.size() == 2 && element.name[0] == u'h' && element.name[1] >= u'1' &&
           element.name[1] <= u'6';
}

// The faults of one page that a reader meets without following its links.
QStringList page_problems(const Page& page) {
    // A page that could not be parsed is reported by its error alone, because the checks below
    // need its root.
    if (!page.parse_error.isEmpty()) return {page.parse_error};
    const Element& root = *page.root;
    QStringList problems;
    if (root.name != u"html" || attribute(root, QStringLiteral("lang")) != u"fr")
        problems << page.name + QStringLiteral(" : pas de <html lang=\"fr\">");
    const std::vector<const Element*> titles = elements_named(root, QStringLiteral("title"));
    // The count is tested first, so front is not called on an empty list.
    if (titles.size() != 1 || text_of(*titles.front()).isEmpty())
        problems << page.name + QStringLiteral(" : un <title> non vide est attendu");

    // Starting from 0 makes h1 the only heading accepted first: an opening h2 gives 2 > 0 + 1 and
    // is reported.
    int level = 0;
    int first_levels = 0;
    for_each_element(root, [&](const Element& element) {
        if (!is_heading(element)) return;
        const int next = element.name[1].digitValue();
        if (next == 1) ++first_levels;
        // Only a jump downwards is a fault: h3 after h1 gives 3 > 1 + 1, while h2 after h4 passes,
        // since a section may close several levels at once.
        if (next > level + 1)
            problems << where(page, element) +
                            QStringLiteral(" : <%1> après <h%2>").arg(element.name).arg(level);
        if (text_of(element).isEmpty())
            problems << where(page, element) + QStringLiteral(" : titre vide");
        // The level follows a faulty heading too, so h1, h3, h4 reports the one jump to h3 and not
        // h4 as well.
        level = next;
    });
    if (first_levels != 1) problems << page.name + QStringLiteral(" : un seul <h1> est attendu");

    for (const Element* table : elements_named(root, QStringLiteral("table"))) {
        const std::vector<const Element*> headers = elements_named(*table, QStringLiteral("th"));
        if (headers.empty())
            problems << where(page, *table) + QStringLiteral(" : tableau sans <th>");
        // Tested apart from the header cells, so a bare table gets two problems, one for each.
        if (elements_named(*table, QStringLiteral("caption")).empty())
            problems << where(page, *table) + QStringLiteral(" : tableau sans <caption>");
        for (const Element* header : headers) {
            const QString scope = attribute(*header, QStringLiteral("scope"));
            if (scope != u"col" && scope != u"row")
                problems << where(page, *header) + QStringLiteral(" : <th> sans scope");
        }
    }
    // An alt that is empty or only blanks is a fault here, although HTML allows an empty one for
    // decoration: each image of the guide has to say something.
    for (const Element* image : elements_named(root, QStringLiteral("img")))
        if (attribute(*image, QStringLiteral("alt")).trimmed().isEmpty())
            problems << where(page, *image) + QStringLiteral(" : image sans texte de remplacement");
    // insert tells through its second value whether the id was new, so the problem is placed at
    // the repetition and not at the first use. Elements without an id are passed over; otherwise
    // they would all count as repeating the empty one.
    std::set<QString> ids;
    for_each_element(root, [&](const Element& element) {
        const QString id = attribute(element, QStringLiteral("id"));
        if (!id.isEmpty() && !ids.insert(id).second)
            problems << where(page, element) + QStringLiteral(" : id « %1 » répété").arg(id);
    });
    return problems;
}

// A page that could not be parsed gives an empty set, so a link to a fragment of it is reported as
// broken.
std::set<QString> ids_of(const Page& page) {
    std::set<QString> ids;
    if (page.root)
        for_each_element(*page.root, [&](const Element& element) {
            if (element.attributes.contains(QStringLiteral("id")))
                ids.insert(attribute(element, QStringLiteral("id")));
        });
    return ids;
}

// Links, images and style sheets of `pages` that lead to no file of `folder`, or to no
// element of the page they name.
QStringList broken_references(const std::vector<Page>& pages, const QDir& folder) {
    std::map<QString, std::set<QString>> ids_by_page;
    // The ids of all pages are gathered before any link is followed, since a link may lead to a
    // page that comes later in the list.
    for (const Page& page : pages) ids_by_page[page.name] = ids_of(page);
    QStringList problems;
    for (const Page& page : pages) {
        if (!page.root) continue;
        for_each_element(*page.root, [&](const Element& element) {
            // Images are read through src and every other element through href, which covers both
            // links and style sheets.
            const QString reference = attribute(
                element, element.name == u"img" ? QStringLiteral("src") : QStringLiteral("href"));
            if (reference.isEmpty()) return;
            const QUrl url(reference);
            if (!url.scheme().isEmpty()) return;  // outside the guide, such as https:
            // A reference such as #x has no path and leads into its own page.
            const QString target = url.path().isEmpty() ? page.name : url.path();
            // The target is looked up from the guide's folder, not from the place of the page that
            // names it. A missing file ends the check of this link, so its fragment does not add a
            // second problem.
            if (!QFileInfo(folder.filePath(target)).isFile()) {
                problems << where(page, element) + QStringLiteral(" : %1 introuvable").arg(target);
                return;
            }
            if (url.hasFragment() && !ids_by_page[target].contains(url.fragment()))
                problems << where(page, element) + QStringLiteral(" : pas d'id « %1 » dans %2")
                                                       .arg(url.fragment(), target);
        });
    }
    return problems;
}

// Every page opens on the same list of every page, in the same order, where it marks itself:
// a page added to the guide is reached from all the others.
QStringList navigation_problems(const std::vector<Page>& pages) {
    QStringList problems;
    // Holds the links of the first page that has exactly one nav; every later page is compared
    // with them.
    std::optional<QStringList> first_links;
    for (const Page& page : pages) {
        if (!page.root) continue;
        const std::vector<const Element*> navigations =
            elements_named(*page.root, QStringLiteral("nav"));
        if (navigations.size() != 1) {
            problems << page.name + QStringLiteral(" : un seul <nav> est attendu");
            continue;
        }
        QStringList links;
        QStringList current;
        for (const Element* link : elements_named(*navigations.front(), QStringLiteral("a"))) {
            // Address and text are joined, so the comparison below catches a different wording as
            // well as a different target or order.
            links << attribute(*link, QStringLiteral("href")) + u' ' + text_of(*link);
            if (attribute(*link, QStringLiteral("aria-current")) == u"page")
                current << attribute(*link, QStringLiteral("href"));
        }
        // Comparing whole lists accepts exactly one marked link, to the page itself: no mark, a
        // second mark or a mark on another page all fail.
        if (current != QStringList{page.name})
            problems << page.name + QStringLiteral(" : la page ne se marque pas dans <nav>");
        if (!first_links) first_links = links;
        if (links != *first_links)
            problems << page.name + QStringLiteral(" : <nav> diffère de celui de ") +
                            pages.front().name;
        // The space after the name makes the whole address count: a link to b.html#x does not
        // stand for b.html.
        for (const Page& other : pages)
            if (!std::ranges::any_of(
                    links, [&](const QString& l) { return l.startsWith(other.name + u' '); }))
                problems << page.name + QStringLiteral(" : <nav> ne mène pas à ") + other.name;
    }
    return problems;
}

TEST(GuideHtml, EveryPageIsFrenchWithHeadingsInOrderTablesWithHeadersAndImagesWithAlternatives) {
    const std::vector<Page> pages = read_guide();
    // Without this, a guide folder with no pages would pass, as the loop would check nothing.
    ASSERT_FALSE(pages.empty()) << guide_folder().path().toStdString();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        EXPECT_EQ(page_problems(page), QStringList());
    }
}

TEST(GuideHtml, NoLinkImageOrStyleSheetLeadsIntoNothing) {
    // With no pages both lists of problems would be empty; the search for index.html at the end
    // fails in that case.
    const std::vector<Page> pages = read_guide();
    EXPECT_EQ(broken_references(pages, guide_folder()), QStringList());
    EXPECT_EQ(navigation_problems(pages), QStringList());
    // The first page is the one F1 opens when no other fits.
    EXPECT_TRUE(
        std::ranges::any_of(pages, [](const Page& page) { return page.name == u"index.html"; }));
}

// The checks themselves, on a page holding one fault of each kind.
TEST(GuideHtml, ChecksFindEachFaultOfABrokenPage) {
    const Page broken = parse_page(QStringLiteral("faute.html"), R"(<!DOCTYPE html>
<html lang="en"><head><title>Faute</title></head>
<body><h1>Un</h1><h3>Trois</h3><h1>Encore</h1>
<table><tr><td>pas d'en-tête</td></tr></table>
<table><caption>C</caption><tr><th>sans scope</th></tr></table>
<img src="absente.png" alt=""/>
<p id="x"><a href="faute.html#y">y</a> <a href="autre.html">autre</a></p><p id="x"/>
</body></html>)");
    EXPECT_EQ(page_problems(broken),
              QStringList({u"faute.html : pas de <html lang=\"fr\">"_s,
                           u"faute.html, ligne 3 : <h3> après <h1>"_s,
                           u"faute.html : un seul <h1> est attendu"_s,
                           u"faute.html, ligne 4 : tableau sans <th>"_s,
                           u"faute.html, ligne 4 : tableau sans <caption>"_s,
                           u"faute.html, ligne 5 : <th> sans scope"_s,
                           u"faute.html, ligne 6 : image sans texte de remplacement"_s,
                           u"faute.html, ligne 7 : id « x » répété"_s}));

    // In a folder holding the page alone.
    QTemporaryDir folder;
    // An empty file is enough: the link check asks only whether the file exists, and takes the ids
    // from the parsed page.
    QFile written(QDir(folder.path()).filePath(QStringLiteral("faute.html")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    std::vector<Page> pages;
    pages.push_back(parse_page(QStringLiteral("faute.html"), R"(<html lang="fr"><body>
<img src="absente.png" alt="a"/><p id="x"><a href="faute.html#y">y</a> <a href="#x">x</a>
<a href="autre.html">autre</a> <a href="https://velmora.example/">dehors</a></p></body></html>)"));
    // Two references give no problem: #x leads to the paragraph of the same page, and the https
    // address has a scheme and is not followed.
    EXPECT_EQ(broken_references(pages, QDir(folder.path())),
              QStringList({u"faute.html, ligne 2 : absente.png introuvable"_s,
                           u"faute.html, ligne 2 : pas d'id « y » dans faute.html"_s,
                           u"faute.html, ligne 3 : autre.html introuvable"_s}));

    std::vector<Page> two;
    two.push_back(parse_page(
        u"a.html"_s,
        R"(<html><nav><a href="a.html" aria-current="page">A</a> <a href="b.html">B</a></nav></html>)"));
    two.push_back(parse_page(u"b.html"_s, R"(<html><nav><a href="a.html">A</a></nav></html>)"));
    // The page a.html lists both pages and marks itself, so it has no problem and its two links
    // become the model. The page b.html has one unmarked link to a.html, which breaks all three
    // rules at once.
    EXPECT_EQ(navigation_problems(two),
              QStringList({u"b.html : la page ne se marque pas dans <nav>"_s,
                           u"b.html : <nav> diffère de celui de a.html"_s,
                           u"b.html : <nav> ne mène pas à b.html"_s}));

    // XML does not predefine nbsp, unlike HTML, so a page using it must be reported as unreadable
    // rather than lose the character silently.
    EXPECT_NE(parse_page(QStringLiteral("entite.html"), "<html><p>&nbsp;</p></html>").parse_error,
              QString());
}

}  // namespace
}  // namespace velmora::guide
