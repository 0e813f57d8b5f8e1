#pragma once

#include <QPalette>

namespace velmora {

// Whether desktop programs are drawn light or dark, as chosen in the system's settings
// (Windows: "Choose your app mode").
enum class AppMode { light, dark };

// The mode the desktop asks for, as Qt reads it (from 6.5 on); light where Qt does not know it.
AppMode desktop_app_mode();

// White text on near-black, as Windows' own programs are drawn in the dark mode, for the
// Fusion style where the system's dark palette is not readable enough.
QPalette dark_palette();

// Whether every text of `palette` stands out from its background (at least 4.5:1) and its
// selection and links from the window.
bool palette_readable(const QPalette& palette);

// The style and palette for `mode`. A style that draws both modes itself (Windows 11's) is
// left to do so; otherwise the dark mode takes Fusion, which draws every control with the
// palette, and the system's dark palette, or dark_palette() where that one is not readable;
// the light mode brings back the style and palette Qt chose at start. Needs the application
// object.
void apply_app_mode(AppMode mode);

// apply_app_mode() for the desktop's mode now, and again whenever the user switches it.
void follow_desktop_app_mode();

}  // namespace velmora
