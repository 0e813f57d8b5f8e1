#include "window/always_on_top.h"

#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velmora {
namespace {

// Windows moves a window into or out of the topmost band only through SetWindowPos; Qt's
// in-place change of the flags is not relied on for it, so that the editor the calculator
// waits for opens above it and the calculator comes back above the others afterwards.
void place_in_topmost_band(QWindow& native, bool on) {
#ifdef Q_OS_WIN
    SetWindowPos(reinterpret_cast<HWND>(native.winId()), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0,
                 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
#else
    (void)native;
    (void)on;
#endif
}

}  // namespace

void set_always_on_top(QWidget& window, bool on) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    QWindow* native = window.windowHandle();
    if (native == nullptr) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // The window system's window is told in place: QWidget::setWindowFlags would destroy it
    // and make a new one, which the desktop does not always activate again, leaving the
    // window without a focused control for screen readers and without a focus frame.
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
    place_in_topmost_band(*native, on);
}

}  // namespace velmora
