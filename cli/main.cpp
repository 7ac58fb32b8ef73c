// harvell-cli: the jobs of the window from a terminal, one verb of the job table per run.
#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/run_job.h"
#include "cli/terminal.h"
#include "i18n/language.h"
#include "jobs/files/app_places.h"
#include "jobs/files/file_system.h"
#include "jobs/listed_drives.h"
#include "jobs/session.h"

#include <QCoreApplication>

#include <memory>

using namespace harvell::cli;

namespace {

// The program's own texts, in a translation context of their own.
struct CliMain {
    Q_DECLARE_TR_FUNCTIONS(CliMain)
};

// A run whose standard output did not take everything it was given fails: what it had to say
// was lost (a full disk, a reader of the pipe that went away). Why, in the system's words, goes
// to standard error.
int exit_status(int status, int output_error)
{
    if (output_error == 0)
        return status;
    write_text(stderr,
               CliMain::tr("harvell-cli: can not write standard output: %1")
                       .arg(harvell::system_reason(output_error))
                   + QLatin1Char('\n'));
    return exit_failure;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A job runs to its end whatever becomes of its output or its files: a closed pipe and a
    // file grown past the size limit fail their writes, and the job and the exit status say so.
    ignore_closed_output();
    harvell::fail_writes_past_file_size_limit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harvell"));
    // The window's names (where both keep their files is jobs/files/app_places.h's).
    QCoreApplication::setApplicationName(QStringLiteral("Harvell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARVELL_VERSION));

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const Invocation call = parse_arguments(arguments);
    // Every text from here on is in the language chosen, the command line's errors too.
    const harvell::Translation translation(call.language);
    if (call.error) {
        write_text(stderr, QStringLiteral("harvell-cli: %1\n").arg(call.error_text()));
        write_text(stderr, usage_text());
        return exit_usage;
    }
    if (call.help)
        return exit_status(exit_success, write_text(stdout, usage_text()));
    if (call.version)
        return exit_status(
            exit_success,
            write_text(stdout,
                       QStringLiteral("harvell-cli %1\n").arg(QStringLiteral(HARVELL_VERSION))));

    // The window's vault is this program's too.
    harvell::carry_over_earlier_places();
    const std::unique_ptr<harvell::Platform> platform = harvell::make_system_platform();
    harvell::Session session(*platform);
    // Standard output carries the jobs' lines only: no discovery observer prints "FW:" lines.
    session.set_listed_drives(harvell::drives_listed_in_environment());
    if (!call.device_dir.isEmpty())
        session.set_device_dir(call.device_dir.toLocal8Bit().toStdString());
    Output out(call.json);
    const harvell::JobResult result = run_job(call.job->make(session, call.request), out);
    if (result.other_game)
        out.line(CliMain::tr("With --other-game, save-restore restores it all the same."));
    if (call.job->ends_with_result_line(result.succeeded))
        out.result(result.succeeded);
    out.result_object(result);
    return exit_status(result.succeeded ? exit_success : exit_failure, out.output_error());
}
