// A game's name (the catalogue's, or a header's title: text from a cartridge) made safe as one
// file or folder name on every platform.
#pragma once

#include <QString>

namespace harvell {

// No path separators, no characters or names Windows forbids, no control characters, no
// leading or trailing dots or blanks. Empty when nothing of the name is left.
QString safe_file_name(const QString& name);

}  // namespace harvell
