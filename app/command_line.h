// The window's command line: the read-back check, help, the version, and the arguments the
// program does not know (Qt's own options are taken by QApplication before this sees them).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace harvell {

struct WindowCommandLine {
    Q_DECLARE_TR_FUNCTIONS(WindowCommandLine)

public:
    enum class Request { run, help, version };
    Request request = Request::run;  // the first of --help and --version decides
    bool check = false;              // -check or --check: "Verify after flashing" ticked
    // What the program does not know, one line for the user (the parser's words, and the
    // arguments that are no option); empty when everything was known. Reported and ignored.
    QString unknown;
};

// `arguments` starts with the program name, as QCoreApplication::arguments() does.
WindowCommandLine read_command_line(const QStringList& arguments);

// The text --help prints. Needs a QCoreApplication.
QString help_text();

}  // namespace harvell
