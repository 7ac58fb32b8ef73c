// Every job a front end can start, in one table: the CLI's verbs and the window's buttons and
// Saves menu are made from it, so a new job is its class and one row here.
#pragma once

#include <QString>

#include <vector>

namespace harvell {

class Job;
class Session;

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

// What a front end asks of one run: the file, and the options the job takes.
struct JobRequest {
    QString file;
    bool check = true;  // read the cartridge back after writing it, unless switched off
    bool full = false;  // rewrite every sector the file covers, not only those that differ
};

struct JobKind {
    const char* verb;  // the CLI's word for it
    JobFile file;
    bool takes_check;       // accepts the read-back check
    bool takes_full;        // accepts the full rewrite (a CLI option; the window has no switch)
    bool writes_cartridge;  // a stop leaves the cartridge changed: closing the window asks first
    bool result_line;       // ends with ">Success!" or ">Failure!"
    bool names_game;        // its result names the game in the reader
    WindowPlace place;
    const char* caption;  // the window's button or menu entry; translate with job_table_text()
    const char* summary;  // the CLI's line in its usage text; translate with job_table_text()
    Job* (*make)(Session& session, const JobRequest& request);
};

// In the order the CLI lists them and the window places them.
const std::vector<JobKind>& job_kinds();
// Null when no job has that verb.
const JobKind* find_job_kind(const QString& verb);

// A caption or summary of the table in the user's language.
QString job_table_text(const char* text);

}  // namespace harvell
