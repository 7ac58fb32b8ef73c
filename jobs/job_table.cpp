/*
 * Builds the one table that describes the jobs a front end can start, and answers look-ups in it.
 * A row carries plain data (file kind, result line, traits, switches, values, texts) plus a make
 * function, which picks from a JobRequest the fields its job needs and constructs that job on the
 * given Session. Front ends find a row by id or by verb, fill a request through the member
 * pointers in its switches and values, then call make. Texts stay in the source language in the
 * table and are translated when job_table_text() is called.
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

#include <algorithm>

namespace harvell {

namespace {

// Returns a bare pointer to a new job and keeps no copy of it, as the other make functions do. It
// is a named function rather than a lambda in the row because the options are filled field by
// field.
Job* make_flash(Session& session, const JobRequest& request)
{
    // JobRequest starts with check true and full false, so a request no switch has touched flashes
    // only the sectors that differ and reads them back. "no-check" stores false in the same field
    // that "check" sets to true.
    FlashOptions options;
    options.check = request.check;
    options.full = request.full;
    return new FlashJob(session, request.file, options);
}

// Both options start false in JobRequest, so a plain dump asks for neither the report nor the
// clean image. A new dump switch needs its field copied here as well as its row entry, or the job
// never sees it.
Job* make_dump(Session& session, const JobRequest& request)
{
    DumpOptions options;
    options.report = request.report;
    options.clean = request.clean;
    return new DumpJob(session, request.file, options);
}

}  // namespace

const std::vector<JobKind>& job_kinds()
{
    // Built once, on the first call, and const from then on, so references and pointers into it
    // stay valid while the table lives. QT_TRANSLATE_NOOP only marks a text for the translation
    // tools and leaves the literal as it is, so the table may be built before a translator is
    // installed. The initialisers are positional: their order must follow the fields of JobKind.
    // The lambdas capture nothing, which lets them convert to the plain function pointer make. A
    // null caption goes with WindowPlace::none.
    static const std::vector<JobKind> table = {
        {JobId::info,
         "info",
         JobFile::none,
         ResultLine::on_failure,
         JobTrait::names_game,
         WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Info"),
         QT_TRANSLATE_NOOP("JobTable",
                           "show the reader, the flash cartridge type and the game in it"),
         {},
         {},
         [](Session& session, const JobRequest& request) -> Job* {
             // No file is passed on, in keeping with JobFile::none. The extent is a request field
             // without a switch in this row, so it is set in code and not from the command line.
             return new InfoJob(session, request.game_extent);
         }},
        {JobId::dump,
         "dump",
         JobFile::rom_out,
         ResultLine::always,
         {},
         WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Dump"),
         QT_TRANSLATE_NOOP("JobTable", "copy the cartridge in the reader into the ROM file FILE"),
         {
             {"report", &JobRequest::report, true,
              QT_TRANSLATE_NOOP("JobTable",
                                "dump: also write a report (hashes, reader, cartridge, header, "
                                "verdicts) as FILE.txt")},
             {"clean", &JobRequest::clean, true,
              QT_TRANSLATE_NOOP("JobTable",
                                "dump: write FILE with the save blocks taken as erased, and the "
                                "saves as FILE with the suffix .ngf")},
         },
         {},
         make_dump},
        {JobId::flash,
         "flash",
         JobFile::rom_in,
         ResultLine::always,
         JobTrait::writes_cartridge,
         WindowPlace::button,
         QT_TRANSLATE_NOOP("JobTable", "Flash"),
         QT_TRANSLATE_NOOP("JobTable",
                           "write the ROM file FILE (at most 4 MiB) onto the flash cartridge"),
         {
             {"check", &JobRequest::check, true,
              QT_TRANSLATE_NOOP("JobTable",
                                "flash: read the cartridge back afterwards and "
                                "compare it with FILE (the default)")},
             {"no-check", &JobRequest::check, false,
              QT_TRANSLATE_NOOP("JobTable", "flash: write without reading the cartridge back")},
             {"full", &JobRequest::full, true,
              QT_TRANSLATE_NOOP("JobTable",
                                "flash: erase and program every sector FILE covers; without it "
                                "the cartridge is read first and only the sectors that differ "
                                "are rewritten")},
         },
         {},
         make_flash},
        {JobId::identify,
         "identify",
         JobFile::rom_in,
         ResultLine::never,
         {},
         WindowPlace::none,
         nullptr,
         QT_TRANSLATE_NOOP("JobTable",
                           "name the game in the ROM file FILE, check it against known dumps"),
         {},
         {},
         [](Session& session, const JobRequest& request) -> Job* {
             return new IdentifyJob(session, request.file);
         }},
        {JobId::save_backup,
         "save-backup",
         JobFile::save_out,
         ResultLine::always,
         {},
         WindowPlace::saves_menu,
         QT_TRANSLATE_NOOP("JobTable", "Back up saves..."),
         QT_TRANSLATE_NOOP("JobTable",
                           "copy the cartridge's saves into FILE.ngf (an emulator's save file)"),
         {},
         {},
         [](Session& session, const JobRequest& request) -> Job* {
             return new SaveBackupJob(session, request.file);
         }},
        {JobId::save_restore,
         "save-restore",
         JobFile::save_in,
         ResultLine::always,
         JobTrait::writes_cartridge,
         WindowPlace::saves_menu,
         QT_TRANSLATE_NOOP("JobTable", "Restore saves..."),
         QT_TRANSLATE_NOOP("JobTable",
                           "write the saves in FILE.ngf back into the cartridge, checked"),
         {
             {"other-game", &JobRequest::other_game, true,
              QT_TRANSLATE_NOOP("JobTable",
                                "save-restore: restore saves whose record names another game "
                                "than the cartridge's")},
         },
         {
             {"vault", "N", &JobRequest::vault_copy,
              QT_TRANSLATE_NOOP("JobTable",
                                "save-restore: restore copy N of the vault's listing instead of "
                                "FILE.ngf"),
              true, true},
         },
         [](Session& session, const JobRequest& request) -> Job* {
             // toInt() gives 0 for a text that is empty or no number, and copies are numbered from
             // 1, so 0 never names a copy: "3" becomes 3, an untouched request gives 0. The row
             // marks the value as a number that replaces the file operand.
             return new SaveRestoreJob(
                 session, request.file,
                 RestoreOptions{request.other_game, request.vault_copy.toInt()});
         }},
        {JobId::vault,
         "vault",
         JobFile::none,
         ResultLine::never,
         {},
         WindowPlace::none,
         nullptr,
         QT_TRANSLATE_NOOP("JobTable",
                           "list the saves the vault keeps (what jobs erased), newest first"),
         {},
         {
             {"game", "TEXT", &JobRequest::game,
              QT_TRANSLATE_NOOP("JobTable", "vault: only the games whose name holds TEXT"), false,
              false},
         },
         [](Session& session, const JobRequest& request) -> Job* {
             // The filter text goes to the job as typed; a request that sets none passes an empty
             // string.
             return new VaultJob(session, request.game);
         }},
    };
    return table;
}

// Compares member pointers and ignores the value a switch sets, so "check" and "no-check" both
// count for &JobRequest::check. Flash therefore takes check while dump does not. The text options
// in values are not searched, and a row without switches gives false.
bool JobKind::takes(bool JobRequest::*field) const
{
    return std::any_of(switches.begin(), switches.end(),
                       [field](const JobSwitch& option) { return option.field == field; });
}

// With on_failure, as in the info row, a successful run gives false and a failed one true; the
// other two settings ignore the outcome.
bool JobKind::ends_with_result_line(bool succeeded) const
{
    switch (result_line) {
    case ResultLine::always: return true;
    case ResultLine::on_failure: return !succeeded;
    case ResultLine::never: return false;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new ResultLine is not handled.
    return false;
}

// For ids known in code, so a missing row is a programming error and not a result to handle.
// Q_ASSERT vanishes in builds without asserts, where dereferencing end() would be undefined: add
// the row together with a new JobId.
const JobKind& job_kind(JobId id)
{
    const std::vector<JobKind>& table = job_kinds();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const JobKind& kind) { return kind.id == id; });
    Q_ASSERT(found != table.end());  // every id has its row
    return *found;
}

// For words typed by a user, hence the null result. The comparison is exact and case-sensitive:
// "dump" finds its row, "Dump" does not.
const JobKind* find_job_kind(const QString& verb)
{
    for (const JobKind& kind : job_kinds())
        if (verb == QLatin1String(kind.verb))
            return &kind;
    // The pointers returned above point into the static table, so the caller must not delete them.
    return nullptr;
}

QString job_table_text(const char* text)
{
    // The context must be the same "JobTable" the table's entries are marked with; under another
    // one the look-up misses and the text comes back untranslated.
    return QCoreApplication::translate("JobTable", text);
}

}  // namespace harvell
