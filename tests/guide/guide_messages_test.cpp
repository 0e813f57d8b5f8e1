// Every French message the engine and the files can show, held against the guide's table of
// messages. Each layer keeps its texts in one header (engine/messages.h, files/file_messages.h):
// the test reads the texts from there, so that a message added, removed or reworded on
// either side alone fails it.
//
// A text of a header is each QStringLiteral, its %1, %2... standing for what the program puts
// there; a message of the guide is each <samp class="message"> of messages.html, its <var>
// elements standing for the same. Every text of the headers must appear in a message of the
// guide, and every message of the guide must be made of the headers' texts alone.

#include "tests/guide/guide_pages.h"
#include "tests/shown.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velmora::guide {
namespace {

// The texts of QStringLiteral("...") in C++ source, adjacent literals joined, %N as the
// placeholder:  QStringLiteral("le fichier %1 " "dépasse")  →  "le fichier ￼ dépasse".
QStringList literal_texts(const QString& source) {
    static const QRegularExpression literal_start(u"QStringLiteral\\(\\s*"_s);
    static const QRegularExpression argument_marker(u"%\\d{1,2}"_s);
    QStringList texts;
    for (QRegularExpressionMatchIterator starts = literal_start.globalMatch(source);
         starts.hasNext();) {
        qsizetype at = starts.next().capturedEnd();
        QString text;
        // One or more string literals, separated by white space.
        while (at < source.size() && source[at] == u'"') {
            for (++at; at < source.size() && source[at] != u'"'; ++at) {
                if (source[at] == u'\\' && at + 1 < source.size()) ++at;
                text.append(source[at]);
            }
            ++at;
            while (at < source.size() && source[at].isSpace()) ++at;
        }
        texts << text.replace(argument_marker, QString(QChar(placeholder)));
    }
    return texts;
}

QString source_of(const QString& path) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).remove(u'\r');  // a checkout with CR LF too
}

// Whether `message` is a sequence of `texts` and placeholders, nothing else.
bool is_made_of(const QString& message, const QStringList& texts) {
    std::vector<bool> reached(static_cast<std::size_t>(message.size()) + 1, false);
    reached[0] = true;
    for (qsizetype at = 0; at < message.size(); ++at) {
        if (!reached[static_cast<std::size_t>(at)]) continue;
        if (message[at] == QChar(placeholder)) reached[static_cast<std::size_t>(at) + 1] = true;
        for (const QString& text : texts)
            if (!text.isEmpty() && QStringView(message).sliced(at).startsWith(text))
                reached[static_cast<std::size_t>(at + text.size())] = true;
    }
    return reached.back();
}

QStringList guide_messages(const QString& samp_class) {
    const Page page = read_page(guide_folder(), QStringLiteral("messages.html"));
    EXPECT_TRUE(page.root) << page.parse_error.toStdString();
    QStringList messages;
    if (page.root)
        for (const Element* samp : elements_named(*page.root, QStringLiteral("samp")))
            if (has_class(*samp, samp_class)) messages << text_of(*samp, true);
    return messages;
}

// The texts of `texts` found in no message, and the messages not made of `texts`.
struct Mismatch {
    QStringList texts_not_in_guide;
    QStringList messages_not_from_program;
};

Mismatch compare(const QStringList& texts, const QStringList& messages) {
    Mismatch mismatch;
    for (const QString& text : texts)
        if (std::ranges::none_of(messages,
                                 [&](const QString& message) { return message.contains(text); }))
            mismatch.texts_not_in_guide << text;
    for (const QString& message : messages)
        if (!is_made_of(message, texts)) mismatch.messages_not_from_program << message;
    return mismatch;
}

TEST(GuideMessages, EveryMessageOfTheEngineAndTheFilesIsInTheGuidesTableAndOnlyThose) {
    const QStringList texts = literal_texts(source_of(u"engine/messages.h"_s)) +
                              literal_texts(source_of(u"files/file_messages.h"_s));
    ASSERT_FALSE(texts.isEmpty());
    const Mismatch mismatch = compare(texts, guide_messages(u"message"_s));
    EXPECT_EQ(mismatch.texts_not_in_guide, QStringList());
    EXPECT_EQ(mismatch.messages_not_from_program, QStringList());
}

// A block of window_texts.h: from the line that opens with `heading` to the first empty line.
QString texts_block(const QString& source, const QString& heading) {
    const qsizetype start = source.indexOf(heading);
    if (start < 0) return {};
    const qsizetype end = source.indexOf(u"\n\n"_s, start);
    return source.sliced(start, (end < 0 ? source.size() : end) - start);
}

// The window's texts shown on the result line in place of a result: its own failures, and
// what Ctrl+L shows, each block held against its table of the guide.
TEST(GuideMessages, TheWindowsTextsOfTheResultLineAreInTheGuidesTablesAndOnlyThose) {
    const QString source = source_of(u"window/window_texts.h"_s);
    const struct {
        QString heading;
        QString samp_class;
    } blocks[] = {
        {u"// Failures of the desktop, shown on the result line."_s, u"message-fenetre"_s},
        {u"// How the last evaluation read the formula (Ctrl+L)"_s, u"message-lecture"_s},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.samp_class.toStdString());
        const QStringList texts = literal_texts(texts_block(source, block.heading));
        ASSERT_FALSE(texts.isEmpty());
        const Mismatch mismatch = compare(texts, guide_messages(block.samp_class));
        EXPECT_EQ(mismatch.texts_not_in_guide, QStringList());
        EXPECT_EQ(mismatch.messages_not_from_program, QStringList());
    }
}

// The reading of the headers and the comparison, on a small header: a text changed on one
// side only is found.
TEST(GuideMessages, TextsAreReadFromSourceAndComparedBothWays) {
    const QString header =
        uR"(inline QString f(QStringView name) {
    return QStringLiteral("le fichier %1 "
                          "dépasse %2 Mo").arg(name).arg(2);
}
inline const QString g = QStringLiteral( "guillemet \" dedans");
inline QString h(QStringView n) { return QStringLiteral("nom inconnu : ").append(n); })"_s;
    const QString p{QChar(placeholder)};
    const QStringList texts = literal_texts(header);
    EXPECT_EQ(texts, QStringList({u"le fichier "_s + p + u" dépasse "_s + p + u" Mo"_s,
                                  u"guillemet \" dedans"_s, u"nom inconnu : "_s}));

    const QStringList same{u"Erreur : le fichier "_s + p + u" dépasse "_s + p + u" Mo"_s,
                           u"guillemet \" dedans"_s, u"nom inconnu : "_s + p};
    EXPECT_EQ(compare(texts + QStringList{u"Erreur : "_s}, same).messages_not_from_program,
              QStringList());
    const Mismatch reworded = compare(texts, {u"le fichier "_s + p + u" excède "_s + p + u" Mo"_s,
                                              u"guillemet \" dedans"_s, u"nom inconnu : "_s + p});
    EXPECT_EQ(reworded.texts_not_in_guide,
              QStringList({u"le fichier "_s + p + u" dépasse "_s + p + u" Mo"_s}));
    EXPECT_EQ(reworded.messages_not_from_program,
              QStringList({u"le fichier "_s + p + u" excède "_s + p + u" Mo"_s}));
}

}  // namespace
}  // namespace velmora::guide
