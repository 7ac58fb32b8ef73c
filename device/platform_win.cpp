#include "device/platform_win.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace harvell {

namespace {

// FILE_FLAG_NO_BUFFERING wants the buffer aligned to the sector size; VirtualAlloc gives
// page alignment, which covers every sector size.
constexpr std::size_t bounce_size = 4096;
constexpr DWORD default_sector_size = 512;

DWORD sector_size_of(const std::string& path)
{
    char volume[MAX_PATH] = {};
    DWORD sectors_per_cluster = 0;
    DWORD bytes_per_sector = 0;
    DWORD free_clusters = 0;
    DWORD clusters = 0;
    if (GetVolumePathNameA(path.c_str(), volume, MAX_PATH)
        && GetDiskFreeSpaceA(volume, &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                             &clusters)
        && bytes_per_sector != 0)
        return bytes_per_sector;
    return default_sector_size;
}

class WinRawReader : public RawReader {
public:
    // `sector_size` 0: no alignment checks of our own.
    WinRawReader(HANDLE file, DWORD sector_size)
        : file_(file),
          sector_size_(sector_size),
          bounce_(static_cast<std::uint8_t*>(
              VirtualAlloc(nullptr, bounce_size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)))
    {
    }
    ~WinRawReader() override
    {
        if (bounce_ != nullptr)
            VirtualFree(bounce_, 0, MEM_RELEASE);
        CloseHandle(file_);
    }
    WinRawReader(const WinRawReader&) = delete;
    WinRawReader& operator=(const WinRawReader&) = delete;

    std::size_t read_piece(std::uint8_t* piece) override
    {
        DWORD got = 0;
        if (bounce_ == nullptr || !aligned(bounce_, Platform::piece_size)
            || !ReadFile(file_, bounce_, static_cast<DWORD>(Platform::piece_size), &got, nullptr))
            return 0;
        SetLastError(ERROR_SUCCESS);  // a short piece is the end of the file, no error
        std::memcpy(piece, bounce_, got);
        return got;
    }

private:
    bool aligned(const std::uint8_t* buffer, std::size_t size) const
    {
        if (sector_size_ == 0)
            return true;
        LARGE_INTEGER position{};
        const LARGE_INTEGER none{};
        const bool ok = SetFilePointerEx(file_, none, &position, FILE_CURRENT)
            && reinterpret_cast<std::uintptr_t>(buffer) % sector_size_ == 0
            && size % sector_size_ == 0
            && static_cast<std::uint64_t>(position.QuadPart) % sector_size_ == 0;
        if (!ok)
            SetLastError(ERROR_INVALID_PARAMETER);
        return ok;
    }

    HANDLE file_;
    DWORD sector_size_;
    std::uint8_t* bounce_;
};

// A byte-range lock on our own handle: it goes with the handle, and with the process.
class WinFileLock : public FileLock {
public:
    explicit WinFileLock(HANDLE file)
        : file_(file)
    {
    }
    ~WinFileLock() override { CloseHandle(file_); }
    WinFileLock(const WinFileLock&) = delete;
    WinFileLock& operator=(const WinFileLock&) = delete;

private:
    HANDLE file_;
};

// Byte-range locks on Windows are mandatory: a lock on the file's bytes would fail the jobs' own
// reads of them. One byte far past any end of file locks nothing anyone reads.
constexpr DWORD lock_offset_low = 0xFFFFFFFE;
constexpr DWORD lock_offset_high = 0x7FFFFFFF;

DriveType drive_type(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE: return DriveType::Removable;
    case DRIVE_FIXED: return DriveType::Fixed;
    case DRIVE_REMOTE: return DriveType::Remote;
    case DRIVE_CDROM: return DriveType::Optical;
    default: return DriveType::Unknown;
    }
}

}  // namespace

std::vector<Drive> WinPlatform::drives()
{
    std::vector<Drive> drives;
    // An empty card slot must not bring up a "no disk" box while the labels are read.
    DWORD previous_mode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (DWORD(1) << i)) == 0)
            continue;
        Drive drive;
        drive.root = std::string(1, static_cast<char>('A' + i)) + ":";
        // These two calls want the root directory's trailing backslash; the device
        // root itself stays letter and colon.
        const std::string root_dir = drive.root + "\\";
        drive.type = drive_type(GetDriveTypeA(root_dir.c_str()));
        if (drive.type == DriveType::Removable) {
            char label[100] = {};
            GetVolumeInformationA(root_dir.c_str(), label, sizeof label, nullptr, nullptr, nullptr,
                                  nullptr, 0);
            label[sizeof label - 1] = 0;
            drive.label = label;
        }
        drives.push_back(drive);
    }
    SetThreadErrorMode(previous_mode, nullptr);
    return drives;
}

std::unique_ptr<RawReader> WinPlatform::open_unbuffered(const std::string& path,
                                                        std::uint32_t offset)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    // A 64-bit move, so that every 32-bit offset is taken as it is. Reading from the
    // file's start after a failed move would return the wrong bytes.
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    if (!SetFilePointerEx(file, distance, nullptr, FILE_BEGIN)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return nullptr;
    }
    const DWORD sector_size = strict_unbuffered_ ? sector_size_of(path) : 0;
    return std::make_unique<WinRawReader>(file, sector_size);
}

std::string WinPlatform::last_error_text() const
{
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS)
        return std::string();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // The system's messages end in a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

bool WinPlatform::write_whole_file(const std::string& path, const std::uint8_t* data,
                                   std::size_t length)
{
    if (length > MAXDWORD)
        return false;
    const HANDLE file
        = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD wrote = 0;
    const bool written = length == 0
        || (WriteFile(file, data, static_cast<DWORD>(length), &wrote, nullptr) && wrote == length);
    const bool flushed = written && FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    return flushed && closed;
}

LockAttempt WinPlatform::lock_file(const std::string& path)
{
    LockAttempt attempt;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        attempt.error = last_error_text();
        return attempt;
    }
    OVERLAPPED where{};
    where.Offset = lock_offset_low;
    where.OffsetHigh = lock_offset_high;
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        attempt.lock = std::make_unique<WinFileLock>(file);
        return attempt;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        attempt.in_use = true;  // Windows does not tell who holds it
    else
        attempt.error = last_error_text();
    CloseHandle(file);
    return attempt;
}

std::string WinPlatform::join(const std::string& root, const std::string& name) const
{
    if (!root.empty() && (root.back() == '/' || root.back() == '\\'))
        return root + name;
    return root + "/" + name;
}

void WinPlatform::sleep_ms(unsigned milliseconds)
{
    Sleep(milliseconds);
}

std::uint64_t WinPlatform::now_ms()
{
    return GetTickCount64();
}

std::unique_ptr<Platform> make_system_platform()
{
    return std::make_unique<WinPlatform>();
}

}  // namespace harvell
