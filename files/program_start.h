#pragma once

#include <QDir>

namespace velmora {

// What a program does before it works on the files of `directory`: a write past the
// system's file size limit then fails as on a full disk instead of ending the program, and
// a log record torn by a program killed while appending is cut away.
void prepare_working_files(const QDir& directory);

// The one argument the Windows installer's Start-menu entry gives the calculator: its working
// folder is then Velmora in the Documents of the user who clicks the entry, whoever installed
// it and for whom. Without it the calculator works in the folder it is started in.
inline constexpr char documents_folder_argument[] = "--documents";

// Makes the folder Velmora in `documents` (and `documents` itself) when missing, and makes it
// the current directory. False, the current directory unchanged, when it can be neither made
// nor entered.
//   enter_velmora_folder_in("C:/Users/Élodie/Documents") enters C:/Users/Élodie/Documents/Velmora
bool enter_velmora_folder_in(const QString& documents);

// The folder of the user's guide (index.html and the other pages) installed with the programs
// of `program_folder`: the package's documentation folder, bin/../share/doc/velmora/guide, on
// Linux; guide/ beside the programs on Windows and in a build. The first of the two that holds
// the guide; the documentation folder when neither does.
//   installed_guide_folder("/usr/bin") is "/usr/share/doc/velmora/guide"
QString installed_guide_folder(const QString& program_folder);

}  // namespace velmora
