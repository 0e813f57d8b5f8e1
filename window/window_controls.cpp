/*
 * Builds buttons and check boxes that share one keyboard behaviour, and turns character counts
 * into pixels. A parent passed in owns the button or box made for it.
 */
#include "window/window_controls.h"

#include "window/flowing_row.h"

#include <QCheckBox>
#include <QPushButton>

namespace velmora {

int columns_width(const QWidget* widget, int columns) {
    // With a "0" 7 px wide, 20 columns give 140 px; a font set later does not change a width
    // already computed.
    return columns * widget->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

QPushButton* make_button(const QString& text, const QString& accessible_name,
                         const QString& tooltip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessible_name);
    button->setToolTip(tooltip);
    button->setFocusPolicy(Qt::TabFocus);
    // Outside a QDialog this is off by default, and Enter would then not press the button.
    button->setAutoDefault(true);
    return button;
}

QPushButton* make_button(const QString& text, const QString& tooltip, QWidget* parent) {
    return make_button(text, text, tooltip, parent);
}

QCheckBox* make_option(const QString& text, const QString& tooltip, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setAccessibleName(text);
    box->setToolTip(tooltip);
    box->setFocusPolicy(Qt::TabFocus);
    box->setChecked(true);
    return box;
}

QWidget* make_button_row(const std::vector<QWidget*>& buttons, QWidget* parent) {
    return make_flowing_row(buttons, control_spacing, row_margin, parent);
}

}  // namespace velmora
