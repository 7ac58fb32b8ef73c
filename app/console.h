// The window's read-only log: blue background, fixed-width font, one paragraph per line.
#pragma once

#include <QString>
#include <QTextEdit>

namespace harvell {

class Console : public QTextEdit {
public:
    explicit Console(QWidget* parent);

    void print_separator();
    void print_text(QString text);
};

}  // namespace harvell
