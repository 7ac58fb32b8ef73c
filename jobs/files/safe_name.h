// A game's name (the catalogue's, or a header's title: text from a cartridge) made safe as one
// file or folder name on every platform.
#pragma once

#include <QByteArray>
#include <QString>

namespace harvell {

// No path separators, no characters or names Windows forbids, no control characters, no
// leading or trailing dots or blanks. Empty when nothing of the name is left.
QString safe_file_name(const QString& name);

// A header title's bytes as readable text: printable ASCII as it is, every other byte as a
// visible escape "_xHH" (and a "_" that an "x" follows as "_x5F"), so that two titles that differ
// in any byte read differently.
QString escaped_title(const QByteArray& title);

// A header title as one folder name on every platform, distinct for every distinct title but
// for the blanks that pad it (dropped): as escaped_title(), with the characters Windows forbids
// in a name, leading and trailing dots and leading blanks and the last character of a device
// name also escaped. Empty for an empty title.
QString title_folder_name(const QByteArray& title);

}  // namespace harvell
