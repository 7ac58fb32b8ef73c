// Console lines may be rich text (the window renders them); a terminal gets them plain.
#pragma once

#include <QString>

namespace harvell::cli {

// The text of `line` with its tags removed and its character entities decoded.
// A line without tags is returned as it is.
QString plain_text(const QString& line);

}  // namespace harvell::cli
