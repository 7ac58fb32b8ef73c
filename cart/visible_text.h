// Text from outside the program (a cartridge header, a reader's firmware record, a file's name)
// shown as data: written so that no byte of it can end a line, start another, or reach a
// terminal as a control code. What is left out is written as a visible escape instead.
#pragma once

#include <QByteArray>
#include <QString>

namespace harvell {

// 8-bit bytes of no known encoding: printable ASCII as it is, every other byte as "\xHH"
// (upper-case hex), and the backslash as "\\" so that an escape is never ambiguous.
QString visible_bytes(const QByteArray& bytes);

// Text already decoded (a path in the system's encoding): every character is kept but the
// control and format characters and the line and paragraph separators, written as "\xHH"
// below U+0100 and "\uHHHH" above. Backslashes stay: they separate a Windows path.
QString visible_text(const QString& text);

}  // namespace harvell
