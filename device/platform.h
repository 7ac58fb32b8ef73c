// The operating-system services the device layer is written against.
// One implementation per OS (platform_linux.cpp, platform_win.cpp), picked by CMake;
// tests substitute their own to play drives and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace harvell {

enum class DriveType { Removable, Fixed, Remote, Optical, Unknown };

struct Drive {
    std::string root;  // prefix of the device file paths: "E:" on Windows, the mount point on Linux
    DriveType type = DriveType::Unknown;
    std::string label;  // volume label, empty when unknown
};

// A file opened for unbuffered reading; closed when destroyed.
class RawReader {
public:
    virtual ~RawReader() = default;
    // Reads the next 1024-byte piece into `piece` (1024 bytes, any alignment).
    // Returns the bytes read: fewer than 1024 at the end of the file, 0 on failure.
    virtual std::size_t read_piece(std::uint8_t* piece) = 0;
};

// An exclusive lock the OS holds on an open file for as long as this object lives. The OS drops
// it by itself when the process ends, however it ends.
class FileLock {
public:
    virtual ~FileLock() = default;
};

struct LockAttempt {
    std::unique_ptr<FileLock> lock;  // set when the lock was taken
    bool in_use = false;             // not taken: another open of the file holds it
    long holder = 0;                 // in_use: the holder's process where the OS tells, else 0
    std::string error;  // neither taken nor in use: why it could not be tried, in the OS's words
};

class Platform {
public:
    static constexpr std::size_t piece_size = 1024;

    virtual ~Platform() = default;

    // The OS's drives, in a stable order; the order decides which reader wins.
    virtual std::vector<Drive> drives() = 0;

    // Opens `path` for reads that bypass every cache, positioned at `offset`
    // (a multiple of 1024). Null when the file cannot be opened.
    virtual std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                                       std::uint32_t offset)
        = 0;
    // Why open_unbuffered, or a read_piece of one of its readers, has just failed in this
    // thread, in the OS's words; ask straight after the failure. Empty when the platform
    // cannot tell, and after a read that merely reached the end of the file.
    virtual std::string last_error_text() const { return std::string(); }

    // Creates or truncates `path`, writes `length` bytes in one write and makes sure they
    // have reached the device before returning. True when all of them did; false when the
    // file cannot be created, written or flushed.
    virtual bool write_whole_file(const std::string& path, const std::uint8_t* data,
                                  std::size_t length)
        = 0;

    // Opens the existing file `path` for reading (it is never created) and takes an exclusive
    // lock on it without waiting. Locks of one process conflict with each other too.
    virtual LockAttempt lock_file(const std::string& path) = 0;

    // Path of the file `name` in the root directory `root`.
    virtual std::string join(const std::string& root, const std::string& name) const = 0;

    virtual void sleep_ms(unsigned milliseconds) = 0;
    virtual std::uint64_t now_ms() = 0;  // monotonic
};

// The real services of the OS this was built for. Each program's main() makes one and hands it
// down to whatever needs the OS.
std::unique_ptr<Platform> make_system_platform();

// The drives a user lists in one value, as the front ends read it from HARVELL_DRIVES: each
// non-empty entry between `list_separator`s, in order, as a removable drive whose label is the
// entry's last path component (components split at any of `path_separators`). A null value
// names none.
std::vector<Drive> drives_from_list(const char* value, char list_separator,
                                    const char* path_separators);

}  // namespace harvell
