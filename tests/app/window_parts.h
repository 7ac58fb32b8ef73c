// The window's widgets as a user finds them: by their object names.
#pragma once

#include "app/cartridge_view.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

// The pointers are borrowed: the widgets belong to the window, so a WindowParts must not be used
// after its window is gone. It looks them up once, so it has to be made when the window has built
// its widgets.
struct WindowParts {
    QTextEdit* console;
    QProgressBar* progress_bar;
    QPushButton* stop_button;
    QPushButton* info_button;
    QPushButton* dump_button;
    QPushButton* flash_button;
    QPushButton* about_button;
    QPushButton* saves_button;
    QCheckBox* verify_check;
    QCheckBox* report_check;
    QCheckBox* clean_check;
    QPushButton* copy_report_button;
    harvell::CartridgeView* picture;

    // findChild searches all levels below the window and needs both the name and the type to
    // match; otherwise it gives null, and nothing here checks for that. Renaming a widget in the
    // window therefore means changing its string here too. A const window is enough, since
    // findChild is const but returns pointers that can be clicked and changed.
    explicit WindowParts(const QWidget& window)
        : console(window.findChild<QTextEdit*>(QStringLiteral("console"))),
          progress_bar(window.findChild<QProgressBar*>(QStringLiteral("progress_bar"))),
          stop_button(window.findChild<QPushButton*>(QStringLiteral("stop_button"))),
          info_button(window.findChild<QPushButton*>(QStringLiteral("info_button"))),
          dump_button(window.findChild<QPushButton*>(QStringLiteral("dump_button"))),
          flash_button(window.findChild<QPushButton*>(QStringLiteral("flash_button"))),
          about_button(window.findChild<QPushButton*>(QStringLiteral("about_button"))),
          saves_button(window.findChild<QPushButton*>(QStringLiteral("saves_button"))),
          verify_check(window.findChild<QCheckBox*>(QStringLiteral("verify_check"))),
          report_check(window.findChild<QCheckBox*>(QStringLiteral("report_check"))),
          clean_check(window.findChild<QCheckBox*>(QStringLiteral("clean_check"))),
          copy_report_button(window.findChild<QPushButton*>(QStringLiteral("copy_report_button"))),
          picture(window.findChild<harvell::CartridgeView*>(QStringLiteral("cartridge_view")))
    {
    }
};
