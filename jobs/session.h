// What every job of one front end shares: the reader link, and where to look for the reader. A
// front end's main() owns one, on the platform it hands down, and passes it to the jobs it
// starts; no two jobs of one session run at the same time (the front ends see to that, and the
// reader lock keeps jobs of other sessions and processes away).
#pragma once

#include "device/flash_ops.h"
#include "device/reader_link.h"
#include "jobs/clock.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace harvell {

class Session {
public:
    explicit Session(Platform& platform);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ReaderLink& link() { return link_; }

    // Where the front end wants the reader looked for. Drives the user lists are examined
    // before the OS's own.
    void set_listed_drives(std::vector<Drive> drives) { listed_drives_ = std::move(drives); }
    // Names the reader's drive root directly; discovery then skips the drive scan and the
    // label test but still checks the firmware string. Empty: scan the drives.
    void set_device_dir(const std::string& dir) { device_dir_ = dir; }
    // Called with the outcome of every discovery, in the thread of the job that made it.
    void set_discovery_observer(std::function<void(const Discovery&)> observer)
    {
        discovery_observer_ = std::move(observer);
    }

    // Where the jobs keep the saves they are about to erase (SaveVault::default_folder() unless
    // set).
    void set_vault_folder(const QString& folder) { vault_folder_ = folder; }
    const QString& vault_folder() const { return vault_folder_; }

    // The time the jobs stamp the vault's copies with, and the zone they show times in.
    void set_clock(Clock clock) { clock_ = std::move(clock); }
    const Clock& clock() const { return clock_; }

    // Longest a job waits for a chip to finish an erase, its own or one it finds under way.
    void set_erase_timeout_ms(std::uint64_t ms) { erase_timeout_ms_ = ms; }
    std::uint64_t erase_timeout_ms() const { return erase_timeout_ms_; }

    // Finds the reader the way the jobs do (label prefix "NGP").
    Discovery find_reader();

    // Whether the reader a job found in `folder` (as JobResult::reader_folder gives it) is
    // still there: its status file is. Nothing is read or sent.
    static bool reader_still_at(const QString& folder);

private:
    ReaderLink link_;
    std::vector<Drive> listed_drives_;
    std::string device_dir_;
    QString vault_folder_;
    Clock clock_;
    std::uint64_t erase_timeout_ms_ = default_ready_timeout_ms;
    std::function<void(const Discovery&)> discovery_observer_;
};

}  // namespace harvell
