// A test's own emulated reader: starts ngp-reader-emu on a fresh temporary directory,
// waits (bounded) until it is mounted, gives access to its files and event log, and
// unmounts it again. Qt-free, so any test can use it.
//
//   if (!EmulatorMount::available()) return 77;   // no FUSE here: skip
//   EmulatorMount emu({"--cart", "rom", "--rom", image});
//   if (!emu.mounted()) { fail(emu.error()); }
//   ... plain file I/O on emu.path("DUMP.ROM") ...
//   for (const LogLine& l : emu.log("erase")) ...
//   int code = emu.stop();                          // 0 after a clean unmount
//
// The daemon is terminated (and unmounts) when the thread that started it ends, so start it
// from a thread that outlives the EmulatorMount (a test's main thread).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace harvell::test {

// One line of the emulator's event log: "kind key=value key=value ...".
struct LogLine {
    std::string text;
    std::string kind;
    std::vector<std::pair<std::string, std::string>> fields;  // in line order

    static LogLine parse(const std::string& text);

    bool has(const std::string& key) const;
    std::string get(const std::string& key) const;       // empty when absent
    std::uint64_t number(const std::string& key) const;  // decimal field
    std::uint64_t hex(const std::string& key) const;     // hex field, "0x" optional
};

// How many command blocks with this code (as logged, e.g. "0408") the log holds.
int count_blocks(const std::vector<LogLine>& log, const std::string& code);

class EmulatorMount {
public:
    // Whether FUSE can be used here (/dev/fuse, fusermount3) and the emulator was built.
    static bool available();
    static std::string emulator_path();

    // Makes the temporary directory only; start() mounts.
    EmulatorMount();
    // Makes the directory and starts at once; check mounted(). EmulatorMount emu({}) starts
    // with no options.
    explicit EmulatorMount(const std::vector<std::string>& options);
    explicit EmulatorMount(std::initializer_list<std::string> options);
    ~EmulatorMount();
    EmulatorMount(const EmulatorMount&) = delete;
    EmulatorMount& operator=(const EmulatorMount&) = delete;

    // Starts the daemon with `options` (MOUNTPOINT and --log are added) and waits until the
    // mount is up. False, with error(), when the daemon failed or did not mount in time.
    bool start(const std::vector<std::string>& options);
    bool mounted() const { return pid_ > 0; }
    const std::string& error() const { return error_; }

    const std::string& root() const { return mountpoint_; }
    std::string path(const std::string& name) const { return mountpoint_ + "/" + name; }
    // A scratch directory beside the mount, for ROM images and saved contents.
    const std::string& work_dir() const { return work_dir_; }
    std::string work_file(const std::string& name) const { return work_dir_ + "/" + name; }

    const std::string& log_path() const { return log_path_; }
    std::vector<LogLine> log() const;
    std::vector<LogLine> log(const std::string& kind) const;
    // Polls the log until a line satisfies `match` (bounded); false on time-out.
    bool wait_for_log(const std::function<bool(const LogLine&)>& match,
                      int timeout_ms = 10000) const;
    std::string output() const;  // the daemon's stdout and stderr

    pid_t pid() const { return pid_; }
    bool signal(int sig) const;

    // Unmounts with fusermount3 -u and waits for the daemon. Returns its exit code,
    // 128 + signal number when a signal ended it, or -1 when it had to be killed or was
    // not running.
    int stop();

private:
    int wait_for_exit(int timeout_ms);
    void force_stop();

    std::string work_dir_;
    std::string mountpoint_;
    std::string log_path_;
    std::string output_path_;
    std::string error_;
    pid_t pid_ = -1;
};

}  // namespace harvell::test
