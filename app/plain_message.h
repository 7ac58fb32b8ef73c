// Message boxes whose text is shown as it is: the names in them come from cartridges, records
// and file names, which a message box would otherwise take for markup when they look like it.
#pragma once

#include <QString>

class QWidget;

namespace harvell {

// A Yes/No question, No by default; true when the user answered Yes.
bool ask_plain_question(QWidget* parent, const QString& title, const QString& text);

void show_plain_warning(QWidget* parent, const QString& title, const QString& text);

}  // namespace harvell
