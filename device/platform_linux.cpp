#include "device/platform_linux.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace harvell {

namespace {

// O_DIRECT wants buffer, length and offset aligned to the logical block size; a page-aligned
// bounce buffer satisfies every block size up to 4096.
constexpr std::size_t direct_alignment = 4096;

class LinuxRawReader : public RawReader {
public:
    LinuxRawReader(int fd, bool direct, std::uint32_t offset)
        : fd_(fd),
          direct_(direct),
          position_(offset),
          bounce_(
              static_cast<std::uint8_t*>(std::aligned_alloc(direct_alignment, direct_alignment)))
    {
    }
    ~LinuxRawReader() override
    {
        std::free(bounce_);
        ::close(fd_);
    }
    LinuxRawReader(const LinuxRawReader&) = delete;
    LinuxRawReader& operator=(const LinuxRawReader&) = delete;

    std::size_t read_piece(std::uint8_t* piece) override
    {
        if (bounce_ == nullptr)
            return 0;
        ssize_t got = direct_ ? read_direct() : read_uncached();
        if (got < 0)
            return 0;  // errno tells why
        errno = 0;     // a short piece is the end of the file, which no error explains
        if (got == 0)
            return 0;
        std::memcpy(piece, bounce_, static_cast<std::size_t>(got));
        position_ += got;
        return static_cast<std::size_t>(got);
    }

private:
    ssize_t read_once()
    {
        ssize_t got;
        do
            got = ::pread(fd_, bounce_, Platform::piece_size, position_);
        while (got < 0 && errno == EINTR);
        return got;
    }

    ssize_t read_direct()
    {
        const ssize_t got = read_once();
        if (got >= 0 || errno != EINVAL)
            return got;
        // Some filesystems take O_DIRECT at open but refuse the read (a block size above
        // what the bounce buffer meets): carry on without it.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) < 0)
            return -1;
        direct_ = false;
        return read_uncached();
    }

    // Without O_DIRECT the page cache may hold an old copy of the device's file: drop the
    // piece's pages first so that the read goes to the filesystem. On filesystems whose
    // files live in the page cache (tmpfs) nothing is dropped, and nothing can be stale.
    ssize_t read_uncached()
    {
        ::posix_fadvise(fd_, position_, static_cast<off_t>(Platform::piece_size),
                        POSIX_FADV_DONTNEED);
        return read_once();
    }

    int fd_;
    bool direct_;
    off_t position_;
    std::uint8_t* bounce_;
};

}  // namespace

namespace {

// flock() on a descriptor of our own: the lock goes with its last close, and with the process.
class LinuxFileLock : public FileLock {
public:
    explicit LinuxFileLock(int fd)
        : fd_(fd)
    {
    }
    ~LinuxFileLock() override { ::close(fd_); }
    LinuxFileLock(const LinuxFileLock&) = delete;
    LinuxFileLock& operator=(const LinuxFileLock&) = delete;

private:
    int fd_;
};

// The process that holds a flock() on the file `fd` is open on, as proc/locks lists it
// ("1: FLOCK  ADVISORY  WRITE 9674 00:28:2 0 EOF"); 0 when it is not listed.
long flock_holder(const std::string& proc, int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return 0;
    std::ostringstream id;
    id << std::hex;
    id.width(2);
    id.fill('0');
    id << major(file.st_dev) << ':';
    id.width(2);
    id << minor(file.st_dev) << ':' << std::dec << file.st_ino;
    std::ifstream locks(proc + "/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, lock_id;
        words >> number >> kind >> mode >> access >> pid >> lock_id;
        if (kind == "FLOCK" && access == "WRITE" && lock_id == id.str())
            return std::strtol(pid.c_str(), nullptr, 10);
    }
    return 0;
}

}  // namespace

LinuxPlatform::LinuxPlatform(LinuxSystemRoots roots)
    : roots_(std::move(roots))
{
}

std::vector<Drive> LinuxPlatform::drives()
{
    return mounted_drives(roots_);
}

std::unique_ptr<RawReader> LinuxPlatform::open_unbuffered(const std::string& path,
                                                          std::uint32_t offset)
{
    bool direct = true;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    if (fd < 0 && errno == EINVAL) {
        // The filesystem refuses O_DIRECT (procfs, some FUSE filesystems).
        direct = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return nullptr;
    return std::make_unique<LinuxRawReader>(fd, direct, offset);
}

// open_unbuffered and read_piece return as soon as a call fails, so errno still holds its
// reason.
std::string LinuxPlatform::last_error_text() const
{
    if (errno == 0)
        return std::string();
    return std::strerror(errno);
}

bool LinuxPlatform::write_whole_file(const std::string& path, const std::uint8_t* data,
                                     std::size_t length)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(fd, data + done, length - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    // Closing alone leaves the bytes in the page cache; the reader must have them before
    // the host reads its status file.
    const bool synced = done == length && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return synced && closed;
}

LockAttempt LinuxPlatform::lock_file(const std::string& path)
{
    LockAttempt attempt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        attempt.error = std::strerror(errno);
        return attempt;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked < 0 && errno == EINTR);
    if (locked == 0) {
        attempt.lock = std::make_unique<LinuxFileLock>(fd);
        return attempt;
    }
    if (errno == EWOULDBLOCK) {
        attempt.in_use = true;
        attempt.holder = flock_holder(roots_.proc, fd);
    } else {
        attempt.error = std::strerror(errno);
    }
    ::close(fd);
    return attempt;
}

std::string LinuxPlatform::join(const std::string& root, const std::string& name) const
{
    if (!root.empty() && root.back() == '/')
        return root + name;
    return root + "/" + name;
}

void LinuxPlatform::sleep_ms(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint64_t LinuxPlatform::now_ms()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::unique_ptr<Platform> make_system_platform()
{
    return std::make_unique<LinuxPlatform>();
}

}  // namespace harvell
