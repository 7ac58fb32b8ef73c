// What the window's command line asks for beyond the read-back check: help, the version, and
// the arguments the program does not know.
#pragma once

#include <QString>
#include <QStringList>

namespace harvell {

struct CommandLine {
    enum class Request { run, help, version };
    Request request = Request::run;
    QStringList unknown;  // reported and otherwise ignored
};

// `arguments` starts with the program name, as QCoreApplication::arguments() does. The first
// of --help/-h and --version/-v decides; the check options are known.
CommandLine read_command_line(const QStringList& arguments);

// The text --help prints.
QString help_text();

}  // namespace harvell
