/*
 * Reads the light or dark choice from the Windows registry and carries it first to the
 * application's style and palette, then to a window's native title bar. The two are separate steps
 * because a Qt palette colours only what Qt draws. The mode is passed as an argument and not kept
 * here, so the caller hands the same value to both.
 */
#include "window/system_theme.h"

#include <QApplication>
#include <QLibrary>
#include <QSettings>
#include <QStyleFactory>
#include <QWidget>

namespace velmora {
namespace {

// DwmSetWindowAttribute on 64-bit Windows, where there is a single calling convention.
using SetWindowAttribute = long (*)(void* window, unsigned long attribute, const void* value,
                                    unsigned long size);
// DWMWA_USE_IMMERSIVE_DARK_MODE, and its number before Windows 10 20H1.
constexpr unsigned long dark_mode_attribute = 20;
constexpr unsigned long former_dark_mode_attribute = 19;

}  // namespace

std::optional<AppMode> windows_app_mode(const QString& personalize_key) {
#ifdef Q_OS_WIN
    const QSettings personalize(personalize_key, QSettings::NativeFormat);
    // toInt() also gives 0 for a value it cannot convert, which then counts as dark.
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0 ? AppMode::dark
                                                                                  : AppMode::light;
#else
    (void)personalize_key;
    return std::nullopt;
#endif
}

AppMode desktop_app_mode() {
    return windows_app_mode().value_or(AppMode::light);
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

void apply_app_mode(AppMode mode) {
    if (mode != AppMode::dark) return;
    // The style first: setting a style gives the application that style's own palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(dark_palette());
}

void match_title_bar(QWidget& window, AppMode mode) {
    // Looked up at run time, so the program starts without the library and gets null where it is
    // missing.
    const auto set_attribute = reinterpret_cast<SetWindowAttribute>(
        QLibrary::resolve(QStringLiteral("dwmapi"), "DwmSetWindowAttribute"));
    if (!set_attribute) return;
    // winId() creates the native window if there is none yet, so this works before the window is
    // shown.
    void* handle = reinterpret_cast<void*>(window.winId());
    const int dark = mode == AppMode::dark ? 1 : 0;
    // Zero is success; otherwise the former number is tried, and if that fails too the title bar
    // stays as it was.
    if (set_attribute(handle, dark_mode_attribute, &dark, sizeof dark) != 0)
        set_attribute(handle, former_dark_mode_attribute, &dark, sizeof dark);
}

}  // namespace velmora
