#pragma once

#include "engine/pipeline.h"

class QCheckBox;
class QWidget;

namespace velmora {

struct ResultArea;
struct WindowContext;

// The four options above the buttons, all checked at start.
struct OptionBoxes {
    QCheckBox* two_decimals = nullptr;
    QCheckBox* thousand_separator = nullptr;
    QCheckBox* stay_on_top = nullptr;
    QCheckBox* logging = nullptr;
};

// Makes the options in the context's window and returns their row, which goes on over two
// rows with a large font or a narrow screen. The display options show the result again as
// they are toggled; "Afficher l'appli en premier plan" takes effect at once.
QWidget* create_option_boxes(OptionBoxes& options, ResultArea& result, WindowContext& context);

DisplaySettings display_settings(const OptionBoxes& options);
EvaluationOptions evaluation_options(const OptionBoxes& options);

// The window on top of the others when "Afficher l'appli en premier plan" is checked.
void follow_stay_on_top_option(const OptionBoxes& options, QWidget& window);

}  // namespace velmora
