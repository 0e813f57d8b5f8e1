#pragma once

#include "engine/outcome.h"

#include <QColor>
#include <QString>

class QTextEdit;
class QWidget;

namespace velmora {

// The framed result line, two lines of text high whatever it shows. It holds its whole text,
// wrapped at word boundaries or, for a long run such as a 401-digit number, anywhere; a
// longer text scrolls inside the line, its start in view, so the line never grows, never
// widens the window and never moves what lies below it.
struct ResultLine {
    QTextEdit* view = nullptr;
    QString text;  // exactly as shown; what "Copier le résultat" reads
    Colour colour = Colour::plain_text;
};

// Failures are shown in the red of program_colours() for the parent's palette, results in
// the palette's text colour. The frame takes focus_frame_colour() while the line has the
// keyboard. Both follow the parent's palette when it changes. `line` must outlive `parent`'s
// children.
void create_result_line(ResultLine& line, QWidget* parent);

void show_result(ResultLine& line, const QString& text, Colour colour);

// A failure the window itself met, such as an editor that could not be started, in red.
void show_failure(ResultLine& line, const QString& sentence);

// Empties the line; its colour stays for the next text.
void empty_result(ResultLine& line);

}  // namespace velmora
