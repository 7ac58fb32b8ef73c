// Every job a front end can start, in one table: the CLI's verbs, options and usage text and the
// window's buttons and Saves menu are made from it, so a new job is its class and one row here,
// and a new option of a job one more switch in its row.
#pragma once

#include <QFlags>
#include <QString>

#include <vector>

namespace harvell {

class Job;
class Session;

// Which job a row is: what a front end finds a job by.
enum class JobId { info, dump, flash, identify, save_backup, save_restore, vault };

// The file a job works on, which decides how a front end asks for it.
enum class JobFile {
    none,
    rom_in,    // a ROM image to read
    rom_out,   // a ROM image to write
    save_in,   // an emulator's save file (.ngf) to read
    save_out,  // an emulator's save file to write
};

// Where the window offers the job.
enum class WindowPlace { none, button, saves_menu };

// When a job's report ends with its result line, ">Success!" or ">Failure!".
enum class ResultLine {
    always,
    on_failure,  // a success is told by the report itself
    never,       // the report is the result
};

// What a job's result means to a front end beyond success or failure.
enum class JobTrait {
    // A stop leaves the cartridge changed: closing the window asks first, and the window's
    // picture of the cartridge is drawn again after the job.
    writes_cartridge = 0x1,
    // Its result names the game in the reader (JobResult::game) and maps the cartridge.
    names_game = 0x2,
};
Q_DECLARE_FLAGS(JobTraits, JobTrait)
Q_DECLARE_OPERATORS_FOR_FLAGS(JobTraits)

// What a front end asks of one run: the file, and the options the job takes.
struct JobRequest {
    QString file;
    bool check = true;    // read the cartridge back after writing it, unless switched off
    bool full = false;    // rewrite every sector the file covers, not only those that differ
    bool report = false;  // dump: also write the dump report beside the file
    bool clean = false;   // dump: the image with its save blocks taken as erased, saves apart
    // Restore a save file whose record names another game than the cartridge's.
    bool other_game = false;
    QString game;        // the vault's listing: only the games whose name holds it
    QString vault_copy;  // a restore: copy N of the vault's listing (a number from 1), not a file
    // Info: also read how far the image of a game the catalogue does not know reaches, which
    // the window's picture draws (on a flash cartridge, up to its whole size).
    bool game_extent = false;
};

// A switch of the command line a job takes, such as --no-check: it sets one field of the
// request to one value. Two switches that set one field to different values contradict each
// other; a switch that sets the field's default value goes unmentioned in the usage line.
struct JobSwitch {
    const char* name;  // the option's name, without its dashes
    bool JobRequest::*field;
    bool value;
    const char* description;  // the CLI's line for it; translate with job_table_text()
};

// An option of the command line that takes a value, such as --game TEXT: it sets one text field
// of the request.
struct JobValue {
    const char* name;        // the option's name, without its dashes
    const char* value_name;  // "TEXT", "N"
    QString JobRequest::*field;
    const char* description;       // the CLI's line for it; translate with job_table_text()
    bool number = false;           // the value is a whole number from 1
    bool instead_of_file = false;  // given, the job takes no file operand
};

struct JobKind {
    JobId id;
    const char* verb;  // the CLI's word for it
    JobFile file;
    ResultLine result_line;
    JobTraits traits;
    WindowPlace place;
    const char* caption;  // the window's button or menu entry; translate with job_table_text()
    const char* summary;  // the CLI's line in its usage text; translate with job_table_text()
    std::vector<JobSwitch> switches;  // the command line's options of this job
    std::vector<JobValue> values;     // and those that take a value
    Job* (*make)(Session& session, const JobRequest& request);

    bool has(JobTrait trait) const { return traits.testFlag(trait); }
    // Whether one of its switches sets `field` (the window offers that option then).
    bool takes(bool JobRequest::*field) const;
    // Whether the report of a run ends with its result line.
    bool ends_with_result_line(bool succeeded) const;
};

// In the order the CLI lists them and the window places them.
const std::vector<JobKind>& job_kinds();
const JobKind& job_kind(JobId id);
// Null when no job has that verb.
const JobKind* find_job_kind(const QString& verb);

// A caption, summary or switch description of the table in the user's language.
QString job_table_text(const char* text);

}  // namespace harvell
