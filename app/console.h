// The window's read-only log: blue background, fixed-width font, one paragraph per line.
#pragma once

#include <QString>
#include <QTextEdit>

namespace harvell {

class Console : public QTextEdit {
public:
    explicit Console(QWidget* parent);

    void print_separator();
    // One line of plain text, shown as it is: a file name or a title is never markup.
    void print_text(const QString& text);
};

}  // namespace harvell
