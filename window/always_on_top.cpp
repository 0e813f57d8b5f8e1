#include "window/always_on_top.h"

#include <QWidget>
#include <QWindow>

namespace velmora {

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
}

}  // namespace velmora
