// The command line of harvell-cli: one verb, its operand, and the options.
#pragma once

#include <QString>
#include <QStringList>

namespace harvell::cli {

struct Verb;

struct Invocation {
    const Verb* verb = nullptr;  // null with --help or --version, or when the line is wrong
    QString file;                // the verb's FILE operand, when it takes one
    QString device_dir;          // --device DIR; empty: find the reader by scanning the drives
    bool check = false;          // --check (verbs that accept it)
    bool help = false;
    bool version = false;
    QString error;  // set when the command line is wrong: one line for the user
};

// `arguments` without the program name.
Invocation parse_arguments(const QStringList& arguments);

QString usage_text();

}  // namespace harvell::cli
