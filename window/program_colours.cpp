#include "window/program_colours.h"

#include "window/event_hook.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Pure red on white reads only 4:1, so the red is darkened on a light palette; on a dark one
// red and blue are lightened. The marks bring their own background and keep it everywhere.
const ProgramColours for_light_palette{
    .failure = QColor(0xc8, 0x00, 0x00),
    .mark_background = QColor(0xff, 0xff, 0x00),
    .mark_text = QColor(0xc8, 0x00, 0x00),
    .link = QColor(0x00, 0x00, 0xff),
};
const ProgramColours for_dark_palette{
    .failure = QColor(0xff, 0x6e, 0x6e),
    .mark_background = QColor(0xff, 0xff, 0x00),
    .mark_text = QColor(0xc8, 0x00, 0x00),
    .link = QColor(0x7a, 0xb8, 0xff),
};

// sRGB channel to linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relative_luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double weakest_contrast(const ProgramColours& colours, const QColor& background) {
    return std::min(contrast_ratio(colours.failure, background),
                    contrast_ratio(colours.link, background));
}

}  // namespace

ProgramColours program_colours(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    return weakest_contrast(for_light_palette, background) >=
                   weakest_contrast(for_dark_palette, background)
               ? for_light_palette
               : for_dark_palette;
}

double contrast_ratio(const QColor& first, const QColor& second) {
    const double one = relative_luminance(first);
    const double other = relative_luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

void style_from_palette(QWidget* styled, QWidget* source,
                        std::function<QString(const QPalette&)> sheet_for) {
    // Setting a style sheet polishes the widget again, even with the same sheet.
    const auto restyle = [styled, source, sheet_for = std::move(sheet_for)] {
        const QString sheet = sheet_for(source->palette());
        if (sheet != styled->styleSheet()) styled->setStyleSheet(sheet);
    };
    restyle();
    watch_events(source, [restyle](QEvent& event) {
        if (event.type() == QEvent::PaletteChange) restyle();
    });
}

}  // namespace velmora
