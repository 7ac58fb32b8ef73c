/*
 * Describes each job as one row of data plus a function that builds it. A front end picks a row
 * from job_kinds() or by verb through find_job_kind(), fills in a JobRequest as the row's flags
 * allow, and calls `make` to get a new job with no parent, ready for start_job(). Captions and
 * summaries are stored untranslated and pass through job_table_text() when shown.
 */
#include "jobs/job_table.h"

#include "jobs/dump_job.h"
#include "jobs/flash_job.h"
#include "jobs/identify_job.h"
#include "jobs/info_job.h"
#include "jobs/save_backup_job.h"
#include "jobs/save_restore_job.h"
#include "jobs/vault_job.h"

#include <QCoreApplication>

namespace harvell {

const std::vector<JobKind>& job_kinds()
{
    // Built once, on the first call, and constant afterwards, so pointers to its rows stay valid.
    // The values are matched to JobKind's fields by position alone: the five booleans are
    // takes_check, takes_full, writes_cartridge, result_line and names_game. Swapping two of them
    // would still compile.
    static const std::vector<JobKind> table = {
        {"info", JobFile::none, false, false, false, false, true, WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Info"),
         QT_TRANSLATE_NOOP("JobTable",
                           "show the reader, the flash cartridge type and the game in it"),
         [](Session& session, const JobRequest&) -> Job* { return new InfoJob(session); }},
        {"dump", JobFile::rom_out, false, false, false, true, false, WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Dump"),
         QT_TRANSLATE_NOOP("JobTable", "copy the cartridge in the reader into the ROM file FILE"),
         [](Session& session, const JobRequest& request) -> Job* {
             // Only the file is passed on; `check` and `full` have no effect here, as the row's
             // first two flags say.
             return new DumpJob(session, request.file);
         }},
        {"flash", JobFile::rom_in, true, true, true, true, false, WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Flash"),
         QT_TRANSLATE_NOOP("JobTable",
                           "write the ROM file FILE (at most 4 MiB) onto the flash cartridge"),
         [](Session& session, const JobRequest& request) -> Job* {
             // The one row that passes both options on, in the order check, then full.
             return new FlashJob(session, request.file, FlashOptions{request.check, request.full});
         }},
        {"identify", JobFile::rom_in, false, false, false, false, false, WindowPlace::none, nullptr,
         QT_TRANSLATE_NOOP("JobTable",
                           "name the game in the ROM file FILE, check it against known dumps"),
         [](Session& session, const JobRequest& request) -> Job* {
             // Rows with WindowPlace::none have a null caption, so look at `place` before using
             // the caption.
             return new IdentifyJob(session, request.file);
         }},
        {"save-backup", JobFile::save_out, false, false, false, true, false,
         WindowPlace::saves_menu, QT_TRANSLATE_NOOP("JobTable", "Back up saves..."),
         QT_TRANSLATE_NOOP("JobTable",
                           "copy the cartridge's saves into FILE.ngf (an emulator's save file)"),
         [](Session& session, const JobRequest& request) -> Job* {
             return new SaveBackupJob(session, request.file);
         }},
        {"save-restore", JobFile::save_in, false, false, true, true, false, WindowPlace::saves_menu,
         QT_TRANSLATE_NOOP("JobTable", "Restore saves..."),
         QT_TRANSLATE_NOOP("JobTable",
                           "write the saves in FILE.ngf back into the cartridge, checked"),
         [](Session& session, const JobRequest& request) -> Job* {
             // This row changes the cartridge yet has takes_check false: the request's `check` is
             // not passed on, so it cannot switch anything off.
             return new SaveRestoreJob(session, request.file);
         }},
        {"vault", JobFile::none, false, false, false, false, false, WindowPlace::none, nullptr,
         QT_TRANSLATE_NOOP("JobTable",
                           "list the saves the vault keeps (what jobs erased), newest first"),
         [](Session& session, const JobRequest&) -> Job* { return new VaultJob(session); }},
    };
    return table;
}

const JobKind* find_job_kind(const QString& verb)
{
    // The comparison is exact and case-sensitive, so "Info" finds nothing while "info" does. If
    // two rows shared a verb, the first would win.
    for (const JobKind& kind : job_kinds())
        if (verb == QLatin1String(kind.verb))
            return &kind;
    return nullptr;
}

QString job_table_text(const char* text)
{
    // The context must match the one in the table's QT_TRANSLATE_NOOP entries, or the text comes
    // back untranslated.
    return QCoreApplication::translate("JobTable", text);
}

}  // namespace harvell
