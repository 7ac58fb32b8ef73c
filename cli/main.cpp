// harvell-cli: the jobs of the window from a terminal, one verb of the job table per run.
#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/run_job.h"
#include "cli/terminal.h"
#include "i18n/language.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"

#include <QCoreApplication>

#include <memory>

using namespace harvell::cli;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harvell"));
    // The window's name: the two programs share its data folder (the save vault).
    QCoreApplication::setApplicationName(QStringLiteral("Harvell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARVELL_VERSION));

    QStringList arguments = QCoreApplication::arguments();
    // Every text from here on is in the language chosen, the command line's errors too.
    const harvell::Translation translation(harvell::language_argument(arguments));
    arguments.removeFirst();
    const Invocation call = parse_arguments(arguments);
    if (!call.error.isEmpty()) {
        write_text(stderr, QStringLiteral("harvell-cli: %1\n").arg(call.error));
        write_text(stderr, usage_text());
        return exit_usage;
    }
    if (call.help) {
        write_text(stdout, usage_text());
        return exit_success;
    }
    if (call.version) {
        write_text(stdout, QStringLiteral("harvell-cli %1\n").arg(QStringLiteral(HARVELL_VERSION)));
        return exit_success;
    }

    const std::unique_ptr<harvell::Platform> platform = harvell::make_system_platform();
    harvell::Session session(*platform);
    // Standard output carries the jobs' lines only: no discovery observer prints "FW:" lines.
    session.set_listed_drives(harvell::drives_listed_in_environment());
    if (!call.device_dir.isEmpty())
        session.set_device_dir(call.device_dir.toLocal8Bit().toStdString());
    Output out;
    const harvell::JobResult result = run_job(call.job->make(session, call.request), out);
    if (call.job->result_line)
        out.result(result.succeeded);
    return result.succeeded ? exit_success : exit_failure;
}
