// Text laid out for an 80-column terminal: wrapped at spaces, and between the characters of a
// language written without them (Japanese), whose characters take two columns each.
#pragma once

#include <QString>
#include <QStringList>

namespace harvell::cli {

// The columns `text` takes on a terminal.
int display_width(const QString& text);

// `text` in lines of at most `width` columns where it can be broken; a word wider than that
// gets a line of its own.
QStringList wrap_text(const QString& text, int width);

}  // namespace harvell::cli
