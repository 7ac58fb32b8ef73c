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

    // Room for a whole Info report or dump result, as long as the screen allows.
    QSize sizeHint() const override;
    // Never fewer than this many lines, however small the window is made.
    static constexpr int least_lines = 8;
    QSize minimumSizeHint() const override;

protected:
    // A console that shrinks (the picture appearing above it) keeps its end in view.
    void resizeEvent(QResizeEvent* event) override;

private:
    void scroll_to_end();

    // Appends one paragraph and keeps the end in view unless the user scrolled away from it.
    void append_line(const QString& html);

    bool follow_end_ = true;
};

}  // namespace harvell
