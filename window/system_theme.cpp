#include "window/system_theme.h"

#include "window/program_colours.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>

namespace velmora {
namespace {

constexpr double least_contrast = 4.5;

// The style Qt chose for this system, kept before the dark mode replaces it.
const QString& starting_style() {
    static const QString name = QApplication::style()->name();
    return name;
}

// Windows 11's style draws the light and the dark mode with its own palettes.
bool style_draws_both_modes(const QString& style) {
    return style == QStringLiteral("windows11");
}

}  // namespace

// Qt tells the desktop's colour scheme and its changes from 6.5 on.
AppMode desktop_app_mode() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark ? AppMode::dark
                                                                                 : AppMode::light;
#else
    return AppMode::light;
#endif
}

QPalette dark_palette() {
    const QColor window(0x20, 0x20, 0x20);
    const QColor base(0x2b, 0x2b, 0x2b);
    const QColor button(0x37, 0x37, 0x37);
    const QColor text(0xff, 0xff, 0xff);
    const QColor disabled_text(0x8c, 0x8c, 0x8c);
    // In order: window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(text, button, QColor(0x50, 0x50, 0x50), QColor(0x18, 0x18, 0x18),
                     QColor(0x2a, 0x2a, 0x2a), text, text, base, window);
    palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::AlternateBase, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xd4));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(0x7a, 0xb8, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xc2, 0x9b, 0xff));
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x6e, 0x6e));
    // setColor() without a group writes every group, so the disabled colours must come after the
    // calls above, or HighlightedText would turn white again.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, disabled_text);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    return palette;
}

bool palette_readable(const QPalette& palette) {
    const struct {
        QPalette::ColorRole text, background;
    } pairs[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Link, QPalette::Base},         {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const auto& pair : pairs)
        if (contrast_ratio(palette.color(QPalette::Active, pair.text),
                           palette.color(QPalette::Active, pair.background)) < least_contrast)
            return false;
    return true;
}

void apply_app_mode(AppMode mode) {
    const QString& start = starting_style();
    if (style_draws_both_modes(start)) return;
    const QString style = mode == AppMode::light ? start : QStringLiteral("fusion");
    // An empty palette gives the application back the system's own, which then follows the
    // system's changes. It comes before the style: a new style polishes the controls that have
    // a style sheet again, which then keep the application's palette of that moment as their
    // own, and a dark one would stay on them after the switch back to light.
    QApplication::setPalette(QPalette());
    if (QApplication::style()->name() != style) QApplication::setStyle(style);
    if (mode == AppMode::light) return;
    const QPalette system = QApplication::palette();
    if (system.color(QPalette::Window).lightnessF() < 0.5 && palette_readable(system)) return;
    QApplication::setPalette(dark_palette());
}

void follow_desktop_app_mode() {
    starting_style();
    apply_app_mode(desktop_app_mode());
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged,
                     QCoreApplication::instance(),
                     [](Qt::ColorScheme) { apply_app_mode(desktop_app_mode()); });
#endif
}

}  // namespace velmora
