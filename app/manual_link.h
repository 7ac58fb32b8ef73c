// Where the user's manual is: the README that comes with the program (beside harvell.exe in the
// Windows downloads, or in the installed documentation), as a link; none where it is not
// installed (the manual page, man harvell, is then the manual).
#pragma once

#include <QUrl>

namespace harvell {

QUrl manual_link();

}  // namespace harvell
