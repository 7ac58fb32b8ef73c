// The window's command line: the read-back check, the language, help, the version, a file to
// flash or restore, and the
// arguments the program does not know. It is read once, before QApplication exists (--help and
// --version need no display); QApplication then takes Qt's own options (-style, -platform) out
// of the arguments, and what is unknown to both is reported.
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
    QString language;                // --lang LANG; empty: the system's language

    // What the parser did not know, for unknown_arguments(): Qt's options among them.
    QStringList unknown_options;  // their names, without dashes or values
    QStringList values_refused;   // options of ours given a value they do not take, as typed
    QString value_missing;        // --lang given last, without its value, as typed
    QStringList operands;         // arguments that are no option (a Qt option's value among them)
};

// `arguments` starts with the program name, as QCoreApplication::arguments() does.
WindowCommandLine read_command_line(const QStringList& arguments);

// One line naming what `line` did not know and Qt did not take either: `left` is what
// QApplication left of the arguments (QApplication::arguments()). In the language installed
// now; empty when everything was known. Reported and ignored.
QString unknown_arguments(const WindowCommandLine& line, const QStringList& left);

// The file named on the line (harvell FILE), offered for flashing or restoring: the first
// operand QApplication left; empty when none.
QString file_argument(const WindowCommandLine& line, const QStringList& left);

// The text --help prints. Needs a QCoreApplication.
QString help_text();

}  // namespace harvell
