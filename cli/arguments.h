// The command line of harvell-cli: one verb of the job table, its operand, and the options.
#pragma once

#include "jobs/job_table.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace harvell::cli {

struct Invocation {
    const JobKind* job = nullptr;  // null with --help or --version, or when the line is wrong
    JobRequest request;            // the verb's FILE operand and the options it takes
    QString device_dir;            // --device DIR; empty: find the reader by scanning the drives
    QString language;              // --lang LANG; empty: the system's language
    bool json = false;             // --json: the job's lines and result as JSON objects
    bool help = false;
    bool version = false;
    // Set when the command line is wrong: makes its one line for the user. The line is read
    // before the language it asks for is installed; the text is made when it is shown.
    std::function<QString()> error;

    // The error's line in the language installed now; empty when the line is right.
    QString error_text() const { return error ? error() : QString(); }
};

// `arguments` without the program name.
Invocation parse_arguments(const QStringList& arguments);

QString usage_text();

}  // namespace harvell::cli
