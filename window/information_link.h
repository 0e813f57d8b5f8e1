#pragma once

class QLabel;

namespace velmora {

struct FormulaBox;
struct ResultLine;
struct WindowContext;

// "Plus d'infos sur …": drawn as a link, reached with Tab and opened with a click, Enter,
// Return or Space in the default browser, the formula box taking the keyboard back; a
// browser that cannot be asked is said so in the result line.
QLabel* create_information_link(FormulaBox& formula, ResultLine& result_line,
                                WindowContext& context);

// The link's text over two lines, for a screen too narrow for one.
void put_link_on_two_lines(QLabel* link);

}  // namespace velmora
