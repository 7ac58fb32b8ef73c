/*
 * Maps each verb name to a function that does the work and turns its outcome into an exit code.
 * find_verb() looks a name up in the table that verbs() builds, and the entry's function pointer
 * is then called with the parsed arguments and the session. The verbs that use the reader create a
 * job over that session and hand it to a runner together with an Output that lives until the
 * runner returns.
 */
#include "cli/verbs.h"

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/run_job.h"
#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/identify_file.h"
#include "jobs/info_job.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"

#include <QCoreApplication>

namespace harvell::cli {

namespace {

int info_verb(const Invocation&, Session& session)
{
    Output out;
    auto* job = new InfoJob(session);
    // Starts as a failure, so the exit code reports success only if the job's signal says so.
    InfoOutcome outcome = InfoOutcome::no_reader;
    // Connected before the job starts, so its signal cannot be missed. With the application object
    // as context, the lambda runs in this thread, inside the event loop of run_job(), while
    // `outcome` still exists.
    QObject::connect(job, &InfoJob::finished, QCoreApplication::instance(),
                     [&outcome](InfoOutcome got) { outcome = got; });
    // The job is deleted once it is done, so `job` must not be used after this call.
    run_job(job, out);
    return outcome == InfoOutcome::reported ? exit_success : exit_failure;
}

int dump_verb(const Invocation& call, Session& session)
{
    Output out;
    return run_file_job(new DumpJob(session, call.file), out);
}

int flash_verb(const Invocation& call, Session& session)
{
    Output out;
    FlashOptions options;
    options.check = call.check;
    return run_file_job(new FlashJob(session, call.file, options), out);
}

// A file on disk: no reader and no job thread, the report comes at once.
int identify_verb(const Invocation& call, Session&)
{
    Output out;
    const FileIdentification identified = identify_file(call.file);
    for (const QString& line : identified.lines)
        out.line(line);
    return identified.examined ? exit_success : exit_failure;
}

int save_backup_verb(const Invocation& call, Session& session)
{
    Output out;
    return run_file_job(new SaveBackupJob(session, call.file), out);
}

int save_restore_verb(const Invocation& call, Session& session)
{
    Output out;
    return run_file_job(new SaveRestoreJob(session, call.file), out);
}

}  // namespace

const std::vector<Verb>& verbs()
{
    // Built on the first call and not changed afterwards, so the pointers find_verb() hands out
    // stay valid.
    static const std::vector<Verb> table = {
        {"info", nullptr, false, "show the reader, the flash cartridge type and the game in it",
         info_verb},
        {"dump", "FILE", false, "copy the cartridge in the reader into the ROM file FILE",
         dump_verb},
        {"flash", "FILE", true, "write the ROM file FILE (at most 4 MiB) onto the flash cartridge",
         flash_verb},
        {"identify", "FILE", false,
         "name the game in the ROM file FILE, check it against known dumps", identify_verb},
        {"save-backup", "FILE.ngf", false,
         "copy the cartridge's saves into FILE.ngf (an emulator's save file)", save_backup_verb},
        {"save-restore", "FILE.ngf", false,
         "write the saves in FILE.ngf back into the cartridge, checked", save_restore_verb},
    };
    return table;
}

const Verb* find_verb(const QString& name)
{
    for (const Verb& verb : verbs()) {
        // The match is exact and case-sensitive: "Dump" does not find "dump".
        if (name == QLatin1String(verb.name))
            return &verb;
    }
    return nullptr;
}

}  // namespace harvell::cli
