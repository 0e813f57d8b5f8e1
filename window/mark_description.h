#pragma once

#include "engine/outcome.h"

#include <QString>

#include <vector>

namespace velmora {

// Where an error's marks fall, said in words for a user who cannot see the yellow: the
// characters each mark covers on the formula box's first line, quoted, and their place
// counted from 1. Marks are cut at the end of that line as the box cuts them; empty when
// none covers a character.
//   "2+*3", mark [2, 3)              -> "Marque sur « * », caractère 3."
//   "a (b", marks [1, 2) and [2, 4)  -> "Marques sur une espace, caractère 2 ;
//                                        « (b », caractères 3 à 4."
QString describe_error_marks(const QString& first_line, const std::vector<ErrorMark>& marks);

}  // namespace velmora
