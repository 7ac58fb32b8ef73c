// The command line of harvell-cli: one verb of the job table, its operand, and the options.
#pragma once

#include "jobs/job_table.h"

#include <QString>
#include <QStringList>

namespace harvell::cli {

struct Invocation {
    const JobKind* job = nullptr;  // null with --help or --version, or when the line is wrong
    JobRequest request;            // the verb's FILE operand and the options it takes
    QString device_dir;            // --device DIR; empty: find the reader by scanning the drives
    bool help = false;
    bool version = false;
    QString error;  // set when the command line is wrong: one line for the user
};

// `arguments` without the program name.
Invocation parse_arguments(const QStringList& arguments);

QString usage_text();

}  // namespace harvell::cli
