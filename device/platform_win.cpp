// The Windows platform layer: Win32 volume and file services.
#include "platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace harvell {

namespace {

// FILE_FLAG_NO_BUFFERING wants the buffer aligned to the sector size; VirtualAlloc gives
// page alignment, which covers every sector size.
constexpr std::size_t bounce_size = 4096;

class WinRawReader : public RawReader {
public:
    explicit WinRawReader(HANDLE file)
        : file_(file),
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
        if (bounce_ == nullptr ||
            !ReadFile(file_, bounce_, static_cast<DWORD>(Platform::piece_size), &got, nullptr))
            return 0;
        std::memcpy(piece, bounce_, got);
        return got;
    }

private:
    HANDLE file_;
    std::uint8_t* bounce_;
};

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

class WinPlatform : public Platform {
public:
    std::vector<Drive> drives() override
    {
        std::vector<Drive> drives = drives_from_list(std::getenv("HARVELL_DRIVES"), ';', "/\\");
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
                GetVolumeInformationA(root_dir.c_str(), label, sizeof label, nullptr, nullptr,
                                      nullptr, nullptr, 0);
                label[sizeof label - 1] = 0;
                drive.label = label;
            }
            drives.push_back(drive);
        }
        SetThreadErrorMode(previous_mode, nullptr);
        return drives;
    }

    std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                               std::uint32_t offset) override
    {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        // A 64-bit move, so that every 32-bit offset is taken as it is. Reading from the
        // file's start after a failed move would return the wrong bytes.
        LARGE_INTEGER distance{};
        distance.QuadPart = offset;
        if (!SetFilePointerEx(file, distance, nullptr, FILE_BEGIN)) {
            CloseHandle(file);
            return nullptr;
        }
        return std::make_unique<WinRawReader>(file);
    }

    bool write_whole_file(const std::string& path, const std::uint8_t* data,
                          std::size_t length) override
    {
        if (length > MAXDWORD)
            return false;
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD wrote = 0;
        const bool written =
            length == 0 || (WriteFile(file, data, static_cast<DWORD>(length), &wrote, nullptr) &&
                            wrote == length);
        const bool flushed = written && FlushFileBuffers(file);
        const bool closed = CloseHandle(file) != 0;
        return flushed && closed;
    }

    std::string join(const std::string& root, const std::string& name) const override
    {
        if (!root.empty() && (root.back() == '/' || root.back() == '\\'))
            return root + name;
        return root + "/" + name;
    }

    void sleep_ms(unsigned milliseconds) override { Sleep(milliseconds); }

    std::uint64_t now_ms() override { return GetTickCount64(); }
};

}  // namespace

Platform& system_platform()
{
    static WinPlatform platform;
    return platform;
}

}  // namespace harvell
