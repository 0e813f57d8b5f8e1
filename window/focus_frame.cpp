/*
 * Frames a text box with a border whose colour changes with the keyboard focus, the focus colour
 * being computed from the palette each time the style text is built.
 */
#include "window/focus_frame.h"

#include "window/program_colours.h"

#include <QPalette>
#include <QPlainTextEdit>

namespace velmora {
namespace {

constexpr double least_contrast = 3.0;
constexpr int mixing_steps = 20;

// The lower of the two ratios, so a colour passes only if it stands out from both backgrounds.
double weakest_contrast(const QColor& colour, const QPalette& palette) {
    return std::min(contrast_ratio(colour, palette.color(QPalette::Window)),
                    contrast_ratio(colour, palette.color(QPalette::Base)));
}

// `from` moved `step` twentieths of the way to `to`.
QColor mixed(const QColor& from, const QColor& to, int step) {
    // Multiplying before dividing matters: step / mixing_steps alone would be 0 in integers. From
    // 198 towards 0, step 1 gives 198 - 198 / 20 = 189.
    const auto channel = [step](int a, int b) { return a + (b - a) * step / mixing_steps; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

QColor focus_frame_colour(const QPalette& palette) {
    const QColor highlight = palette.color(QPalette::Highlight);
    const bool dark_window = palette.color(QPalette::Window).lightnessF() < 0.5;
    const QColor towards = dark_window ? QColor(Qt::white) : QColor(Qt::black);
    // Step 0 is the highlight itself, so the first colour to pass is the one nearest to it.
    for (int step = 0; step < mixing_steps; ++step) {
        const QColor colour = mixed(highlight, towards, step);
        if (weakest_contrast(colour, palette) >= least_contrast) return colour;
    }
    // Reached when no mix passes; this end colour is returned without its contrast being measured.
    return towards;
}

void frame_focus_of(QPlainTextEdit* box) {
    style_from_palette(box, box->parentWidget(), [](const QPalette& palette) {
        return QStringLiteral(
                   "QPlainTextEdit { border: %1px solid %2; }"
                   "QPlainTextEdit:focus { border-color: %3; }")
            .arg(focus_frame_width)
            .arg(palette.color(QPalette::Mid).name(), focus_frame_colour(palette).name());
    });
    // Sizes measured right after, such as the frame's width, include the new frame.
    box->ensurePolished();
}

}  // namespace velmora
