#pragma once

#include <QPalette>
#include <QString>

#include <optional>

class QWidget;

namespace velmora {

// Whether desktop programs are drawn light or dark, as chosen in Windows' settings
// ("Choose your app mode").
enum class AppMode { light, dark };

// Where Windows keeps that choice, as AppsUseLightTheme (0: dark) under the current user.
inline const QString windows_personalize_key = QStringLiteral(
    R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)");

// The app mode Windows asks of desktop programs, read from `personalize_key` (light when the
// value is missing). Nothing on other systems: their desktops hand Qt their palette, which
// the window keeps.
std::optional<AppMode> windows_app_mode(const QString& personalize_key = windows_personalize_key);

// The app mode the program follows: Windows' choice; light elsewhere, where the desktop
// hands Qt its palette and the light mode keeps it.
AppMode desktop_app_mode();

// White text on near-black, as Windows' own programs are drawn in the dark mode, for the
// Fusion style.
QPalette dark_palette();

// Before the window is made: the dark mode gets Fusion and dark_palette(), which Qt's Windows
// style cannot draw; the light mode keeps the style and palette Qt chose. Needs the
// application object.
void apply_app_mode(AppMode mode);

// The window's title bar dark in the dark mode, through Windows' desktop window manager
// (Windows 10 1809 and later), whatever Qt's own handling of window frames; nothing where
// that manager is missing.
void match_title_bar(QWidget& window, AppMode mode);

}  // namespace velmora
