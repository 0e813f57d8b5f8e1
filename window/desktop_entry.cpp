/*
 * Turns a freedesktop desktop entry into a program and its arguments for opening one file. The
 * entry's bytes are scanned line by line for two keys, the Exec value is unescaped, split into
 * words and cleared of field codes, and the file is put in its place. The order matters: escapes
 * are undone before quotes are read, and field codes are looked at only in finished words. A
 * second entry point asks xdg-mime which entry handles plain text and feeds that entry through the
 * same steps; a failure on the way gives nullopt, which lets the caller fall back.
 */
#include "window/desktop_entry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace velmora {
namespace {

// A desktop entry larger than this is no desktop entry.
constexpr qint64 largest_entry = 64 * 1024;
// The wait blocks the calling thread without an event loop, so this also bounds how long the
// windows can stand still.
constexpr int xdg_mime_timeout_ms = 5000;

// A string value with the escapes of the desktop entry format undone: \s \n \t \r \\.
QString unescaped_value(QStringView value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's':
                text.append(u' ');
                break;
            case 'n':
                text.append(u'\n');
                break;
            case 't':
                text.append(u'\t');
                break;
            case 'r':
                text.append(u'\r');
                break;
            default:
                text.append(next);
                break;
        }
    }
    return text;
}

// The Exec key's words: blanks separate them, double quotes hold blanks, and within quotes a
// backslash makes the next character plain.
QStringList exec_words(const QString& exec) {
    QStringList words;
    QString word;
    bool in_word = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < exec.size())
                word.append(exec[++i]);
            else
                word.append(c);
        } else if (c == u'"') {
            // Setting in_word here makes "" a word of its own, and quoted text joins what touches
            // it: a"b c"d is the single word ab cd.
            quoted = in_word = true;
        } else if (c.isSpace()) {
            if (in_word) words.append(std::exchange(word, QString()));
            in_word = false;
        } else {
            word.append(c);
            in_word = true;
        }
    }
    if (in_word) words.append(word);
    return words;
}

bool is_file_code(const QString& word) {
    return word == u"%f" || word == u"%F" || word == u"%u" || word == u"%U";
}

// A word's field codes: %% is a percent sign, any other is dropped.
QString without_field_codes(const QString& word) {
    QString text;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // The skipped letter goes with its percent sign: 50%% gives 50%, --name=%c gives --name=,
        // and a lone % at the end stays.
        if (word[i] != u'%' || i + 1 == word.size()) {
            text.append(word[i]);
        } else if (word[++i] == u'%') {
            text.append(u'%');
        }
    }
    return text;
}

}  // namespace

std::optional<ProgramCommand> desktop_entry_command(const QByteArray& entry, const QString& file) {
    QString exec;
    bool terminal = false;
    bool in_main_group = false;
    for (const QString& raw : QString::fromUtf8(entry).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Evaluated anew at each group header, so an Exec key in a later group, such as a
            // desktop action, does not replace the main one.
            in_main_group = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!in_main_group || line.startsWith(u'#') || equals < 0) continue;
        const QString key = line.first(equals).trimmed();
        const QStringView value = QStringView(line).sliced(equals + 1).trimmed();
        if (key == u"Exec") exec = unescaped_value(value);
        if (key == u"Terminal") terminal = value == u"true";
    }
    QStringList words;
    bool file_placed = false;
    for (const QString& word : exec_words(exec)) {
        if (is_file_code(word)) {
            if (!std::exchange(file_placed, true)) words.append(file);
            continue;
        }
        const QString kept = without_field_codes(word);
        if (!kept.isEmpty()) words.append(kept);
    }
    // Checked before the file is appended, since otherwise the file itself would be taken as the
    // program.
    if (words.isEmpty()) return std::nullopt;
    if (!file_placed) words.append(file);
    if (terminal)
        words = QStringList{QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")} + words;
    const QString program = words.takeFirst();
    return ProgramCommand{program, words, false};
}

std::optional<ProgramCommand> plain_text_editor_command(const QString& file) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // Also false when xdg-mime could not be started.
    if (!query.waitForFinished(xdg_mime_timeout_ms) || query.exitCode() != 0) return std::nullopt;
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // The id is looked up as a bare file name in the applications directories; a slash would let
    // it name a path below or outside them.
    if (id.isEmpty() || id.contains(u'/')) return std::nullopt;
    QFile entry(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id));
    if (!entry.open(QIODevice::ReadOnly)) return std::nullopt;
    return desktop_entry_command(entry.read(largest_entry), file);
}

}  // namespace velmora
