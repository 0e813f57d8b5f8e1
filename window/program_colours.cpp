#include "window/program_colours.h"

#include <QPalette>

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

}  // namespace velmora
