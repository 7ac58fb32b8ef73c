/*
 * Both public functions go through one helper, which blocks in exec() until the box is closed and
 * returns the value of the button chosen.
 */
#include "app/plain_message.h"

#include <QMessageBox>

namespace harvell {

namespace {

int show_plain(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Qt's default, AutoText, guesses the format from the content.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_button);
    return box.exec();
}

}  // namespace

bool ask_plain_question(QWidget* parent, const QString& title, const QString& text)
{
    // Esc counts as No: exec() then returns the box's escape button, here No.
    return show_plain(QMessageBox::Question, parent, title, text,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void show_plain_warning(QWidget* parent, const QString& title, const QString& text)
{
    show_plain(QMessageBox::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace harvell
